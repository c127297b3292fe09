#pragma once
// A shell screen over a help table made of chapters.
#include <string>
#include <utility>
#include <vector>

#include "shell_fixture.hpp"

class HelpTest : public ShellTest {
protected:
    // Chapters {key, text}, each cut into rows of 100 characters.
    void makeHelp(const std::vector<std::pair<std::string, std::string>>& chapters) {
        table::closeAll();
        std::vector<Row> rows;
        for (const auto& [key, text] : chapters)
            for (std::size_t i = 0, item = 1; i < text.size(); i += 100, ++item)
                rows.push_back({{"FILTRO", key}, {"ITEM", double(item)}, {"TEXT", text.substr(i, 100)}});
        makeTable("Z_HELP", rows);
        makeTags("Z_HELP", {{"HELP", "FILTRO+STR(ITEM,4,0)"}});
    }
};
