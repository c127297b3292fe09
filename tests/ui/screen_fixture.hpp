#pragma once
// A headless screen for the toolkit's tests: fake clock, empty queue, a main
// window as the start-up leaves it (cargo {"index", "", ""}) and the status bar's
// panels; everything opened is gone again afterwards.
#include <gtest/gtest.h>

#include "platform/event/clock.hpp"
#include "platform/event/queue.hpp"
#include "platform/headless/headless.hpp"
#include "platform/headless/recording_pres_space.hpp"
#include "platform/window/form.hpp"
#include "platform/window/static_text.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/form_stack.hpp"
#include "ui/toolkit_settings.hpp"

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        event::setClock(&clock);
        event::ClearQueue();
        window::FormSetup setup;
        setup.title = "Quivo";
        setup.rows = 40;
        setup.cols = 120;
        setup.pos = {0, 60};
        main = window::CreateForm(setup);
        main->setCargo(base::Array{std::string("index"), std::string(), std::string()});
        user = main->add<window::StaticText>(window::Rect{0, 0, 100, 20});
        info = main->add<window::StaticText>(window::Rect{100, 0, 400, 20});
        company = main->add<window::StaticText>(window::Rect{500, 0, 300, 20});
        ui::setSysWindow({main, user, info, company});
        window::SetAppWindow(main);
        window::SetAppFocus(main);
    }
    void TearDown() override {
        while (ui::formStackDepth() > 0)
            ui::GForm();
        ui::setSysWindow({});
        ui::setSysOPS(nullptr);
        window::Desktop().destroyChildren();
        event::ClearQueue();
        event::setClock(nullptr);
    }

    // The current form and what was drawn on it.
    window::Form& form() { return *static_cast<window::Form*>(window::AppWindow()); }
    headless::RecordingPresSpace& drawn() { return headless::Headless::recording(form()); }

    event::FakeClock clock{0};
    headless::Headless hl;
    window::Form* main = nullptr;
    window::StaticText* user = nullptr;
    window::StaticText* info = nullptr;
    window::StaticText* company = nullptr;
};
