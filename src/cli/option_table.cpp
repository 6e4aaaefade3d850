/*
 * Binds every command-line option of ostrelconv to a field of OptionValues on a CLI11 app, and
 * reads those same declarations back to list the options users see. VisibleOptions builds its own
 * throwaway app and values, so listing the options never touches a real parse.
 */
#include "cli/option_table.h"

namespace ostrel::cli {

void DeclareOptions(CLI::App& app, OptionValues& v) {
  CliOptions& o = v.o;
  // Called with no names, this drops CLI11's built-in help, so -h and --help become the plain flag
  // below, stored in v.help instead of ending the parse.
  app.set_help_flag();
  app.allow_extras();  // unknown arguments are named by the parser's own message
  app.add_flag("-h,--help", v.help);
  app.add_flag("--version", v.version);
  app.add_flag("--convert", v.convert);
  app.add_flag("--list-folders", v.list_folders);
  app.add_flag("--list-servers", v.list_servers);
  // --list-databases and --server both fill o.server, so either one names the server.
  app.add_option("--list-databases", o.server)->type_name("SERVER");
  app.add_option("--plan", o.plan)->type_name("FILE");
  app.add_option("--slurm-script", v.slurm_script)->type_name("FILE");
  app.add_option("--run-task", v.run_task)->type_name("FILE");
  app.add_option("--task", v.task)->type_name("N");
  app.add_option("--tasks", v.tasks)->type_name("N");
  app.add_option("--merge", v.merge)->type_name("FILE");
  app.add_option("-o,--dest", o.dest)->type_name("DIR");
  // Each --folder takes one word, so several folders need the option repeated.
  app.add_option("--folder", o.folders)->allow_extra_args(false)->type_name("NAME");
  app.add_option("--server", o.server)->type_name("NAME");
  app.add_option("--mode", v.mode)->type_name("text|rtf|rtf-best");
  app.add_flag("--show-views", o.show_views);
  app.add_option("--paper", v.paper)->type_name("A4|letter");
  app.add_flag("--encrypt", o.encrypt);
  app.add_option("--open-password-file", v.open_file)->type_name("FILE");
  app.add_option("--deny", v.deny)->type_name("print,copy,modify,annotate");
  app.add_option("--permission-password-file", v.permission_file)->type_name("FILE");
  app.add_option("--encryption", v.encryption)->type_name("rc4|aes256");
  app.add_flag("--embed-attachments", o.embed_attachments);
  app.add_option("--engine", v.engine)->type_name("chain|direct");
  app.add_option("-j,--jobs", v.jobs)->type_name("N");
  app.add_option("--unfiled", v.unfiled)->type_name("NAME");
  app.add_option("--report", v.report)->type_name("FILE");
  app.add_option("--resume", v.resume)->type_name("FILE");
  app.add_flag("-n,--dry-run", o.dry_run);
  app.add_flag("--json", o.json);
  app.add_flag("-q,--quiet", v.quiet);
  app.add_flag("-v,--verbose", v.verbose);
  // An empty group name keeps CLI11 from showing these in its help, and VisibleOptions skips them
  // by the same group.
  app.add_flag("--worker", v.worker)->group(kHiddenGroup);
  app.add_option("--completion", v.completion)->group(kHiddenGroup);
  app.add_option("operands", o.sources);
}

std::vector<OptionName> VisibleOptions() {
  CLI::App app;
  OptionValues values;
  DeclareOptions(app, values);
  std::vector<OptionName> visible;
  for (const CLI::Option* option : app.get_options()) {
    if (option->get_positional() || option->get_group() == kHiddenGroup) continue;
    OptionName name;
    for (const std::string& l : option->get_lnames()) name.names.push_back("--" + l);
    for (const std::string& s : option->get_snames()) name.names.push_back("-" + s);
    // Flags expect no value, so takes stays empty for them; -o,--dest gives the names "--dest" and
    // "-o" and takes "DIR".
    if (option->get_expected_max() > 0) name.takes = option->get_type_name();
    visible.push_back(std::move(name));
  }
  return visible;
}

}  // namespace ostrel::cli
