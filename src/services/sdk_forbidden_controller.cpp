/*
 * Asks the back-end once, on the component's first frame, whether the region is blocked, and shows
 * a panel only on a clear yes. A failed request or an unreadable reply is logged and leaves the
 * panel as it was.
 */
#include "services/sdk_forbidden_controller.h"

#include "app/log.h"
#include "core/errors.h"
#include "platform/engine/app.h"
#include "services/backend_replies.h"
#include "services/backend_request.h"
#include "services/setting.h"

namespace Halvern {

void SdkForbiddenController::OnCreate() {
  if (engine::Button* button = Button_Click.Get()) button->onClick.Add([] { engine::App::Quit(); });
}

void SdkForbiddenController::OnFirstFrame() {
  if (Setting::IsGlobal()) StartRoutine(AskSecurity());
}

engine::Routine SdkForbiddenController::AskSecurity() {
  BackendReply reply;
  // Built before the await: GCC 12 cannot keep braced temporaries alive across it.
  engine::WebForm form{{"app_id", PublisherAppId()}, {"package", ApplicationIdentifier()}};
  co_await FetchBackend(kSecurityPath, {}, std::move(form), reply);
  if (!reply.ok) {
    Log::Error("请求失败," + reply.error);
    co_return;
  }
  Log::Info("请求返回," + ReplyForLog(reply.body));
  bool forbidden = false;
  try {
    // If this throws, forbidden keeps its false and the routine goes on to its end.
    forbidden = ReadForbiddenAreaReply(reply.body);
  } catch (const core::FormatError& e) {
    Log::Error(std::string("请求失败,") + e.what());
  }
  if (forbidden) {
    // Looked up after the wait, as the panel may have gone in the meantime.
    if (engine::SceneObject* panel = Obj_404.Get()) panel->SetActive(true);
  }
}

}  // namespace Halvern
