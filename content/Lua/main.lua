-- The demo's main script. The boot calls Startup once the script loader is installed, Bootstrap
-- once the launch has finished booting, and Quit when the application restarts or quits; each
-- launch runs in a fresh VM.
local Log = Halvern.Log
local json = require("json")
local report = require("launch_report")

local main = {
  -- Frames this VM has seen through the per-frame hub; the client reports it.
  framesSeen = 0,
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
end

function main.Bootstrap()
  Log.Info("main.Bootstrap", report.Line("bootstrap", { framesSeen = main.framesSeen }))
end

function main.Quit()
  -- The hub outlives this VM: leave it before the VM goes.
  Halvern.UpdateManager.Instance.OnUpdate:Remove(CountFrame)
  Log.Info("main.Quit", report.Line("quit", { framesSeen = main.framesSeen }))
end

return main
