#include "process_plugin.hpp"

#include "framework/updater/executable_swap.hpp"

#include <unistd.h>

#include <climits>

#include "framework/command_args.hpp"
#include "framework/text.hpp"

namespace {

class ProcessPlugin final : public Plugin {
 public:
  explicit ProcessPlugin(std::vector<std::string> argv) : argv_(std::move(argv)) {}

  std::string_view name() const override { return "process"; }

  bool invoke(AppHandle& app, std::string_view command, Invocation& call, const CommandScopes&,
              Responder respond) override {
    if (command == "exit") {
      CommandArgs args(call);
      auto code = args.optional_value("code");
      if (!code) return respond(std::unexpected(code.error())), true;
      int status = 0;
      if (*code) {
        if (!(*code)->is_number_integer() || (*code)->get<long long>() < INT_MIN || (*code)->get<long long>() > INT_MAX)
          return respond(std::unexpected(
                     concat("invalid args `code` for command `exit`: ", json_type_message(**code, "i32")))),
                 true;
        status = (*code)->get<int>();
      }
      app.exit(status);
      respond(Json(nullptr));
      return true;
    }
    if (command == "restart") {
      // Every descriptor of ours is close-on-exec, so the new image starts clean
      // and becomes the running copy.
      auto argv = argv_;
      app.post_to_main([argv] {
        std::vector<char*> raw;
        for (const auto& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
        raw.push_back(nullptr);
        // After an installed update the running image's file is gone; run the
        // program now at its path, not the deleted one /proc/self/exe names.
        auto exe = running_executable();
        execv(exe ? exe->c_str() : "/proc/self/exe", raw.data());
      });
      respond(Json(nullptr));
      return true;
    }
    return false;
  }

 private:
  std::vector<std::string> argv_;
};

}  // namespace

std::unique_ptr<Plugin> make_process_plugin(std::vector<std::string> argv) {
  return std::make_unique<ProcessPlugin>(std::move(argv));
}
