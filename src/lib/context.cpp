/*
 * Builds the package identity from compiled-in constants on a short-lived thread with a chosen
 * stack size, and waits for it. The job lives on the caller's stack and carries the result across,
 * which relies on the join: the thread has finished writing before the caller reads the result or
 * returns.
 */
#include "lib/context.hpp"

#include <pthread.h>

#include <exception>

#include "config/app_config.hpp"
#include "framework/framework_version.hpp"

namespace app {
namespace {

struct ContextJob {
  // Starts as an error, since std::expected would otherwise default to a success holding an empty
  // package.
  std::expected<PackageInfo, std::string> result = std::unexpected(std::string("not built"));
};

std::expected<PackageInfo, std::string> build_context() {
  PackageInfo package;
  package.name = std::string(config::kProductName);
  package.version = std::string(config::kVersion);
  package.framework_version = std::string(kFrameworkVersion);
  package.identifier = std::string(config::kIdentifier);
  if (package.name.empty() || package.version.empty())
    return std::unexpected(std::string("the configuration is empty"));
  return package;
}

void* context_thread(void* data) {
  auto* job = static_cast<ContextJob*>(data);
  // An exception leaving a thread's start function would end the process, so it is turned into the
  // inner error instead.
  try {
    job->result = build_context();
  } catch (const std::exception& e) {
    job->result = std::unexpected(std::string(e.what()));
  } catch (...) {
    job->result = std::unexpected(std::string("unknown failure"));
  }
  return nullptr;
}

}  // namespace

std::expected<std::expected<PackageInfo, std::string>, std::string> build_context_on_thread() {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, kContextStackSize);
  ContextJob job;
  pthread_t thread;
  int failed = pthread_create(&thread, &attr, context_thread, &job);
  pthread_attr_destroy(&attr);
  if (failed) return std::unexpected(std::string("failed to spawn the context thread with an 8 MiB stack"));
  pthread_setname_np(thread, "zo-context");
  pthread_join(thread, nullptr);
  return job.result;
}

}  // namespace app
