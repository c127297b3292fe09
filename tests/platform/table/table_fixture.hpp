#pragma once
// A fresh data folder as the current folder, default run-time settings, and every table closed at the end.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/base/error.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/settings.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/workspace.hpp"
#include "support/temp_dir.hpp"

class TableTest : public ::testing::Test {
protected:
    TableTest() : cwd_(dir_.path()) {
        base::setSeekMiss(base::SeekMiss::EndOfFile);
        base::setDeletedHidden(false);
    }
    ~TableTest() override {
        table::closeAll();
        table::setFileSystem(nullptr);
        table::setSharing(table::Sharing::Automatic);
        base::setDeletedHidden(false);
    }

    // CODE C6, NAME C10, QTY N8.2, DAY D, FLAG L.
    static std::vector<table::FieldDef> sampleFields() {
        return {{"CODE", 'C', 6, 0}, {"NAME", 'C', 10, 0}, {"QTY", 'N', 8, 2}, {"DAY", 'D', 8, 0}, {"FLAG", 'L', 1, 0}};
    }

    // Creates SAMPLE with rows of (code, name) and a tag CODE on CODE, opened
    // exclusively in the current area.
    table::WorkArea& sample(const std::vector<std::pair<std::string, std::string>>& rows, bool withTag = true) {
        EXPECT_TRUE(table::create("SAMPLE", sampleFields()));
        EXPECT_EQ(table::use("SAMPLE", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (auto& [code, name] : rows) {
            EXPECT_TRUE(w.appendBlank());
            w.fieldPut("CODE", code);
            w.fieldPut("NAME", name);
        }
        if (withTag) {
            EXPECT_TRUE(w.createTag("CODE", "CODE"));
        }
        w.goTop();
        return w;
    }

    testsupport::TempDir dir_;
    testsupport::CurrentDir cwd_;
};
