/*
 * Holds the single graphic document in progress and changes it together with sys_oPS in the same
 * call, so what is drawn goes to the page of the document held here.
 */
#include "print/print_page.hpp"

#include "ui/toolkit_settings.hpp"

namespace print {
namespace {
std::unique_ptr<prn::PrintDocument> running;
}

void holdDocument(std::unique_ptr<prn::PrintDocument> doc) {
    releaseDocument();
    running = std::move(doc);
    ui::setSysOPS(running ? &running->page() : nullptr);
}

prn::PrintDocument* runningDocument() { return running.get(); }

bool releaseDocument() {
    bool ok = true;
    if (running) ok = running->end();
    running.reset();
    ui::setSysOPS(nullptr);
    return ok;
}

std::unique_ptr<prn::PrintDocument> takeDocument() {
    ui::setSysOPS(nullptr);
    return std::move(running);
}

// Unlike holdDocument it does not end a document still held; a null doc leaves sys_oPS null.
void restoreDocument(std::unique_ptr<prn::PrintDocument> doc) {
    running = std::move(doc);
    ui::setSysOPS(running ? &running->page() : nullptr);
}

} // namespace print
