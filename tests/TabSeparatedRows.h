#ifndef NORVEXA_TESTS_TABSEPARATEDROWS_H
#define NORVEXA_TESTS_TABSEPARATEDROWS_H

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The tab-separated fields of each line of a data file, less blank lines
// and comments (#).
inline std::vector<std::vector<std::string>> tabSeparatedRows(const std::string& path)
{
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string>& fields = rows.emplace_back();
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
    }
    return rows;
}

#endif
