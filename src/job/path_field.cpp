/*
 * Guards the path fields of the settings: takePath checks the length before it assigns, and
 * refuseLongPath ends the program, so no shortened path is stored.
 */
#include "job/path_field.h"

#include <string>

#include "job/report.h"

bool pathFits(std::string_view path) { return path.size() <= std::size_t(String255::capacity); }

void refuseLongPath(std::string_view what) {
    raiseError("\xFE ERROR : " + std::string(what) + " too long (max " +
               std::to_string(String255::capacity) + ")");
}

void takePath(String255& field, std::string_view path, std::string_view what) {
    if (!pathFits(path)) refuseLongPath(what);
    field = path;
}
