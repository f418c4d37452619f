/*
 * Runs the settings tool on the arguments after the program name.
 */
#include <iostream>
#include <string>
#include <vector>

#include "settings_tool.h"

int main(int argc, char** argv) {
    return RunSettingsTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
