#include "app/JobRequest.h"

namespace quv {

JobRequest RequestFor(JobKind job, const std::vector<std::u16string>& paths)
{
    JobRequest request;
    request.Job = job;
    for (const std::u16string& path : paths) {
        request.Sources.push_back(JobSource{.Path = path});
    }
    return request;
}

std::vector<std::u16string> SourcePaths(const JobRequest& request)
{
    std::vector<std::u16string> paths;
    paths.reserve(request.Sources.size());
    for (const JobSource& source : request.Sources) {
        paths.push_back(source.Path);
    }
    return paths;
}

}  // namespace quv
