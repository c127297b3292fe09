#include "ui/net_command.hpp"

#include "platform/base/strings.hpp"

namespace ui {

ParsedNetCommand parseNetCommand(std::string_view comando) {
    ParsedNetCommand c;
    const std::string cosa = base::Upper(base::Left(comando, 3));
    if (cosa == "USE") {
        c.kind = NetCommand::Use;
        c.file = base::Trim(base::Substr(comando, 5));
    } else if (cosa == "XUS") {
        c.kind = NetCommand::ExclusiveUse;
        c.file = base::Trim(base::Substr(comando, 6));
    } else if (cosa == "APP") {
        c.kind = NetCommand::Append;
    } else if (cosa == "FLO") {
        c.kind = NetCommand::FileLock;
    } else if (cosa == "RLO") {
        c.kind = NetCommand::RecordLock;
    } else if (cosa == "DEL") {
        c.kind = NetCommand::Delete;
    }
    const auto blank = comando.find(' ');
    c.word = std::string(blank == std::string_view::npos ? comando : comando.substr(0, blank));
    return c;
}

LockRetryCount::Step LockRetryCount::failed() {
    Step s;
    ++volte_;
    if (volte_ == kVolteMax) {
        s.ask = true;
        return s;
    }
    if (volte_ > kVolteMin) {
        s.openWindow = volte_ == kVolteMin + 1;
        s.updateWindow = true;
    }
    return s;
}

std::string LockRetryCount::sign(int volte) {
    // Block characters of the table code page: full, lower half, upper half.
    static const char* const kRot[4] = {"\xDB\xDC", "\xDB\xDF", "\xDF\xDB", "\xDC\xDB"};
    return kRot[volte % 4];
}

std::string LockRetryCount::scrollText(int volte) {
    static const std::string kFrase =
        "ere... ..file bloccato, attendere... ..file bloccato, attendere...";
    return base::Substr(kFrase, volte % 30 + 1, 30);
}

} // namespace ui
