// Makes the script types of every folder the client is built from known to the script host,
// beyond those it registers itself (app, script), and routes the table registry's data-error
// reports to the script host's error capture. Call before the script host's first VM.
#pragma once

namespace client {

void RegisterClientBindings();

}  // namespace client
