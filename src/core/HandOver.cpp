#include "core/HandOver.h"

#include <algorithm>
#include <cstddef>

bool StartedDuringLifeOf(const TProcessLife& parent, std::uint64_t createdAt)
{
    return createdAt >= parent.CreatedAt && createdAt <= parent.EndedAt;
}

// Breadth first over the list, which holds each process once: every process is taken at most
// once, so a loop of parent ids (ids reused in a circle) ends.
std::uint64_t ProcessorTimeOfTree(const std::vector<std::uint32_t>& roots, const std::vector<TProcessSample>& running)
{
    std::vector<const TProcessSample*> tree;
    for (const TProcessSample& process : running) {
        if (std::find(roots.begin(), roots.end(), process.Id) != roots.end()) {
            tree.push_back(&process);
        }
    }
    for (std::size_t at = 0; at < tree.size(); ++at) {
        const TProcessSample& parent = *tree[at];
        for (const TProcessSample& process : running) {
            const bool child = process.ParentId == parent.Id && process.Id != parent.Id &&
                               process.CreatedAt >= parent.CreatedAt &&
                               std::find(tree.begin(), tree.end(), &process) == tree.end();
            if (child) {
                tree.push_back(&process);
            }
        }
    }
    std::uint64_t total = 0;
    for (const TProcessSample* process : tree) {
        total += process->ProcessorTime;
    }
    return total;
}
