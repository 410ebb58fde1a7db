# Writes a C++ source that holds the INPUT file's bytes as a std::string_view named SYMBOL.
file(READ ${INPUT} content HEX)
string(LENGTH "${content}" hex_length)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${content}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.\n#include <string_view>\n")
file(APPEND ${OUTPUT} "namespace { constexpr char kBytes[] = {${bytes} 0}; }\n")
file(APPEND ${OUTPUT} "extern const std::string_view ${SYMBOL}(kBytes, sizeof kBytes - 1);\n")
