#pragma once
// The program's field reader: reads the active field of the running read from
// the application's event queue. Bound events, hot keys, the keystroke
// recorder, stepping, pickers, the right-click menu, clipboard keys, clicks and
// window events become edits of the field, commands of its kind and exit
// states. The read status and the modal read are platform/get's (read.hpp);
// these are the program's parts of them.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/value.hpp"
#include "platform/event/event.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"

namespace ui {

using get::Get;
using get::GetList;
using get::GetPtr;

// ReadStatus(): the read status, with this reader installed as the one the
// modal read uses (idempotent; GRead and READMODAL below call it).
get::ReadStatus& ReadStatus();
// The modal read with this reader (tabbed screens run it themselves).
// `continuing`: the read goes on with the same list after the one before
// ended (GRead's loop), so a field left by auto-skip at the end of that read
// is the one this read's first field was reached from.
bool READMODAL(const GetList& list, int nPos = 0, bool continuing = false);
// Called with the list of every modal read as it starts, its fields given
// their domains (tests walking the program's forms); an empty function
// stops it.
void setReadWatch(std::function<void(const GetList&)> watch);

// GetEventReader(obj): reads the field until it has an exit state that its
// post-validation accepts.
void GetEventReader(Get& obj);
// GetHandleEvent: one event for the field.
void GetHandleEvent(Get& oGet, int nEvent, const base::Value& mp1, const base::Value& mp2,
                    event::EventTarget* obj);
// GetDoSetEvent: runs a bound event's action for the field (a pending edit is
// validated first; `updated` survives the action). Returns the action's result.
base::Value GetDoSetEvent(const event::Action& bEventBlock, const base::Value& mp1, const base::Value& mp2,
                          event::EventTarget* obj, Get& oGet);
// Ends the active field (validate, assign, unfocus); always true.
bool GetKillActive();
GetPtr GetLastActive();
// The field list of the read in progress and the active field's position.
const GetList& Getlist();
int GetListPos();
// Returns useAppEvent as it was; a logical argument becomes the new value.
bool GetEnableEvents(const base::Value& lOnOff = {});
// Puts the cursor of the focused field under screen column nMouseCol.
void GetToMousePos(Get& oGet, int nMouseCol);

// A browse cell's field (cargo "_cell", read in its editor over the cell):
// the click on another cell of its browse, on its form or on a button of the
// form that ended it, which acts once the editor has gone. Code 0 when none.
event::Event& cellClick();

// What a click away from a field whose value its check refused is told: the
// caret stays in the field; a figure is put back to its value before the
// edit (shown after these words) and the click moves on.
extern const char* const kClickOnHeld;
extern const std::string kFigurePutBack;

// Whether `key`, typed right after a number with `decimals` decimals moved on
// by itself filled to its last digit, still belongs to that number (and is
// refused): any digit or point after its decimals; with none, a point, and
// the digits after it once `refusing`.
bool continuesNumber(int key, int decimals, bool refusing);

// The keystroke recorder (module-wide: recording flag and recorded keys).
struct KeyRecorder {
    bool lBuffer = false;
    bool recorded = false;          // a recording was made since the start
    std::vector<int> aBuffer;
    int replayDepth = 0;            // replays running (a replay key recorded in its own list)
};
KeyRecorder& keyRecorder();

} // namespace ui
