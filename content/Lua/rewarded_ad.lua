-- The demo's rewarded ad: shows one through Halvern.IronSdkController and reports whether the
-- reward arrived. On this platform the advertising host stand-in plays a whole ad when asked.
local Log = Halvern.Log
local report = require("launch_report")

local rewarded_ad = {}

-- The controller and the ad listener come with the launch scene's IronHandle; without one the
-- demo makes its own.
local function Controller()
  local controller = Halvern.IronSdkController.mInstance
  if controller == nil then
    controller = Engine.SceneObject("IronSdkController"):AddComponent(Halvern.IronSdkController)
  end
  if Halvern.IronHandle.mInstance == nil then
    local listener = Engine.SceneObject("IronListener"):AddComponent(Halvern.IronListener)
    Halvern.IronSdk.GetInstance():Iron_SetListener(listener)
  end
  return controller
end

-- Returns the ad's state: { rewarded, closed }, filled in as the ad's news arrives.
function rewarded_ad.Show(placement, description)
  local state = { rewarded = false, closed = false }
  if not Halvern.Setting.IsGlobal() then
    Log.Info("main.RewardedAd", report.Line("rewarded ad", { shown = false, channel = Halvern.Setting.GetChannelType() }))
    return state
  end
  local controller = Controller()
  controller.onRewarded = function()
    state.rewarded = true
  end
  controller.onCloseOrError = function()
    state.closed = true
    Log.Info("main.RewardedAd", report.Line("rewarded ad", { placement = placement, rewarded = state.rewarded }))
  end
  controller:ShowAd(placement, description, 1)
  return state
end

return rewarded_ad
