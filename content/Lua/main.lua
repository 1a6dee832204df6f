-- The demo's main script. The boot calls Startup once the script loader is installed, Bootstrap
-- once the game server connection is up (or at once without a server), and Quit when the
-- application restarts or quits; each launch runs in a fresh VM.
--
-- The client hands over its launch in the global ClientLaunch: { launch = N, server = { host,
-- port } }, server only when it was given one.
local Log = Halvern.Log
local json = require("json")
local report = require("launch_report")
local echo_talk = require("echo_talk")
local demo_view = require("demo_view")
local battle_player = require("battle_player")
local rewarded_ad = require("rewarded_ad")

local main = {
  -- Frames this VM has seen through the per-frame hub; the client reports it.
  framesSeen = 0,
  -- The conversation with the game server's echo (see echo_talk), when there is a server.
  echo = nil,
  -- The demo view bound to its view-model (see demo_view), once bootstrapped.
  view = nil,
  -- The demo battles (see battle_player), once PlayBattles started them.
  battles = nil,
  -- The rewarded ad shown at bootstrap (see rewarded_ad): { rewarded, closed }.
  ad = nil,
}

local function CountFrame()
  main.framesSeen = main.framesSeen + 1
end

-- The number of texts in the English language file, read through the package store.
local function CountTexts()
  local text = Halvern.PackageLoader.ReadAllText("Locales/en.json")
  if text == nil then
    error("Locales/en.json is not in the packages")
  end
  local count = 0
  for _ in pairs(json.decode(text)) do
    count = count + 1
  end
  return count
end

function main.Startup()
  Log.Info("main.Startup", report.Line("startup", {
    lua = _VERSION,
    content = Halvern.PackageConfig.Version,
    texts = CountTexts(),
  }))
  Halvern.UpdateManager.Instance.OnUpdate:Add(CountFrame)
  Halvern.LuaManager.Instance.Ready = true
  local server = ClientLaunch and ClientLaunch.server
  if server then
    main.echo = echo_talk.Start(server.host, server.port, ClientLaunch.launch)
  end
end

function main.Bootstrap()
  Log.Info("main.Bootstrap", report.Line("bootstrap", { framesSeen = main.framesSeen }))
  main.view = demo_view.Show()
  main.ad = rewarded_ad.Show("demo", "bootstrap")
end

-- The client's demo battle: the first campaign levels, level 2 played by a player who builds
-- nothing.
function main.PlayBattles()
  main.battles = battle_player.Start({ levels = { 1, 2, 3 }, idle = { [2] = true }, seed = 1 })
end

function main.Quit()
  -- The hub outlives this VM: leave it before the VM goes.
  Halvern.UpdateManager.Instance.OnUpdate:Remove(CountFrame)
  echo_talk.Stop()
  if main.view then main.view.stop() end
  if main.battles then main.battles.stop() end
  Log.Info("main.Quit", report.Line("quit", { framesSeen = main.framesSeen }))
end

return main
