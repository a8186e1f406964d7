#pragma once

// Whole-number command-line values of the physics benchmarks, refused by name when they are not.
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// `text` as a whole number of at least 1; `option` names it in the error.
inline int ParsePositive(const std::string& option, const std::string& text) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || value < 1)
        throw std::invalid_argument(option + " wants whole numbers of at least 1, not \"" + text + "\"");
    return value;
}

// A comma-separated list of such numbers, as "1,4,16".
inline std::vector<int> ParsePositiveList(const std::string& option, const std::string& text) {
    std::vector<int> values;
    std::stringstream list(text);
    for (std::string item; std::getline(list, item, ',');)
        values.push_back(ParsePositive(option, item));
    if (values.empty())
        throw std::invalid_argument(option + " wants a list of whole numbers, as 1,4,16");
    return values;
}
