#include "production/explosion.hpp"

#include <algorithm>

#include "platform/base/strings.hpp"
#include "ui/msg.hpp"

namespace production {
namespace {

bool onPath(const std::vector<std::string>& path, const std::string& code) {
    return std::find(path.begin(), path.end(), code) != path.end();
}

} // namespace

const std::vector<masters::BomRow>& Explosion::bill(const std::string& parent) {
    auto it = bills_.find(parent);
    if (it == bills_.end()) it = bills_.emplace(parent, masters::billOf(parent)).first;
    return it->second;
}

void Explosion::noteCycle(const std::vector<std::string>& path, const std::string& again) {
    std::vector<std::string> cycle(std::find(path.begin(), path.end(), again), path.end());
    cycle.push_back(again);
    if (std::find(cycles_.begin(), cycles_.end(), cycle) == cycles_.end()) cycles_.push_back(std::move(cycle));
}

std::string Explosion::cycleText() const {
    if (cycles_.empty()) return {};
    std::string s;
    for (const std::string& c : cycles_.front()) s += (s.empty() ? "" : " -> ") + base::Trim(c);
    return s;
}

void Explosion::collect(const std::string& art, std::vector<std::string>& path, std::vector<Component>& out,
                        std::unordered_map<std::string, bool>& seen,
                        std::unordered_map<std::string, bool>& exploded) {
    // References into the cache stay valid while it grows.
    const std::vector<masters::BomRow>& rows = bill(art);
    for (const masters::BomRow& r : rows) {
        if (r.cod_art1 != path.front() && !seen[r.cod_art1]) {
            seen[r.cod_art1] = true;
            out.push_back({r.cod_art1, r.composit});
        }
        if (r.composit != "C") continue;
        if (onPath(path, r.cod_art1)) {
            noteCycle(path, r.cod_art1);
            continue;
        }
        // A sub-assembly met again adds no component: it is walked once.
        if (exploded[r.cod_art1]) continue;
        exploded[r.cod_art1] = true;
        path.push_back(r.cod_art1);
        collect(r.cod_art1, path, out, seen, exploded);
        path.pop_back();
    }
}

std::vector<Explosion::Component> Explosion::components(const std::string& root) {
    std::vector<Component> out;
    std::vector<std::string> path{root};
    std::unordered_map<std::string, bool> seen, exploded;
    collect(root, path, out, seen, exploded);
    return out;
}

const std::map<std::string, double>& Explosion::contentsOn(const std::string& art, std::vector<std::string>& path) {
    if (auto it = contents_.find(art); it != contents_.end()) return it->second;
    std::map<std::string, double> sum;
    const std::vector<masters::BomRow>& rows = bill(art);
    for (const masters::BomRow& r : rows) {
        sum[r.cod_art1] += r.consum;
        if (r.composit != "C") continue;
        if (onPath(path, r.cod_art1)) {
            noteCycle(path, r.cod_art1);
            continue;
        }
        path.push_back(r.cod_art1);
        const std::map<std::string, double>& below = contentsOn(r.cod_art1, path);
        path.pop_back();
        for (const auto& [code, q] : below)
            if (code != r.cod_art1) sum[code] += r.consum * q;
    }
    return contents_.emplace(art, std::move(sum)).first->second;
}

const std::map<std::string, double>& Explosion::contents(const std::string& art0) {
    std::vector<std::string> path{art0};
    return contentsOn(art0, path);
}

double Explosion::contained(const std::string& art0, const std::string& art1) {
    const std::map<std::string, double>& c = contents(art0);
    const auto it = c.find(art1);
    return it == c.end() ? 0 : it->second;
}

void Explosion::treeOf(const std::string& art, int level, std::vector<std::string>& path,
                       std::vector<TreeLine>& out) {
    const std::vector<masters::BomRow>& rows = bill(art);
    for (const masters::BomRow& r : rows) {
        out.push_back({level, r});
        if (r.composit != "C") continue;
        if (onPath(path, r.cod_art1)) {
            noteCycle(path, r.cod_art1);
            continue;
        }
        path.push_back(r.cod_art1);
        treeOf(r.cod_art1, level + 1, path, out);
        path.pop_back();
    }
}

std::vector<Explosion::TreeLine> Explosion::tree(const std::string& root) {
    std::vector<TreeLine> out;
    std::vector<std::string> path{root};
    treeOf(root, 1, path, out);
    return out;
}

void tellCycle(const Explosion& e) {
    ui::Msg("Errore Distinta Base",
            "La distinta base contiene se stessa:;" + e.cycleText() +
                ";;Il ciclo non viene seguito: correggere la distinta base;in 'Anagrafica Articoli'.",
            "K", "X");
}

} // namespace production
