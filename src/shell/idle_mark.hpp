#pragma once
// The idle mark a menu program could not write back: when the user's record
// is held elsewhere as the program ends (an administrator has the user's card
// open), the running entry would stay in LAST_POSIZ and the user's next login
// would report a session that did not end in order. The mark is written later
// instead: the event loop's timer tries the record's lock once every few
// seconds, without asking anybody, until it gets it.
namespace shell {

// Starts trying (replacing an earlier attempt).
void writeIdleMarkLater();
// Stops trying: the next menu program writes its own mark.
void cancelIdleMarkLater();
bool idleMarkPending();

} // namespace shell
