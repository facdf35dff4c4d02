#ifndef NORVEXA_TESTS_TABSEPARATEDROWS_H
#define NORVEXA_TESTS_TABSEPARATEDROWS_H

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A line of a data file: its number and its tab-separated fields.
struct TabLine {
    int line = 0;
    std::vector<std::string> fields;
};

// The lines of a data file, less blank lines and comments (#).
inline std::vector<TabLine> tabSeparatedRows(const std::string& path)
{
    std::vector<TabLine> rows;
    std::ifstream in(path);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        TabLine& row = rows.emplace_back();
        row.line = number;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            row.fields.push_back(field);
    }
    return rows;
}

#endif
