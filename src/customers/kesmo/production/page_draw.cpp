/*
 * Passes the page's text, colours and settings on to the toolkit: the fonts and the fill switch
 * come from named variables, text goes through GSay, and the colours go to the presentation space
 * sysOPS returns, if there is one.
 */
#include "customers/kesmo/production/page_draw.hpp"

#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "platform/base/value.hpp"
#include "platform/macro/variables.hpp"
#include "platform/window/pres_space.hpp"
#include "ui/gsay.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::production {

Fonts::Fonts() : p(haberdashery::variableText("prn_pFont", 0)), c(haberdashery::variableText("prn_cFont", 0)) {}

bool fillOn() {
    // A missing variable and one that is not logical both read as off.
    const base::Value* v = macro::findVariable("prn_fill");
    return v && v->isLogical() && v->logical();
}

void say(double row, double col, const std::string& t, int justy, const std::string& font, double height, bool bold,
         double clr) {
    ui::SayStyle s;
    s.justy = justy;
    s.sfont = font;
    s.gr = height;
    s.clr = clr;
    if (bold) s.cType = std::string("B");
    ui::GSay(row, col, base::Value(t), s);
}

void colours(int fg, int bg) {
    if (window::PresSpace* ps = ui::sysOPS()) ps->setColor(window::Color::index(fg), window::Color::index(bg));
}

} // namespace kesmo::production
