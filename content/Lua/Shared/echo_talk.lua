-- A short conversation with the game server's echo application through the network front:
-- three messages of growing size (the last one larger than a socket read, so it comes back in
-- pieces), each sent once the one before has come back whole and unchanged. The state table
-- is what the client reports: sent, echoed, bytes, drops, done and error.
local echo_talk = {}

local SIZES = { 0, 1000, 20000 }

-- Message i of a launch: a text naming it, then a filler through every byte value.
function echo_talk.Message(launch, i)
  local filler = {}
  for k = 0, SIZES[i] - 1 do
    filler[#filler + 1] = string.char((k * 7 + i - 1) % 256)
  end
  return string.format("ravelmoor launch %d, message %d of %d", launch, i, #SIZES) .. table.concat(filler)
end

-- Lost connections after the first one came up are reconnected, resuming the session; the
-- first one is the launcher's (the boot retries it). A failed reconnection is tried again after
-- RETRY_DELAY seconds, at most RETRIES times in a row before the conversation gives up.
-- A reconnection the server accepts but never answers is given up after CONNECT_TIMEOUT.
local RETRIES = 10
local RETRY_DELAY = 0.2
local CONNECT_TIMEOUT = 1.0

-- Leaves the per-frame hub, which outlives the VM; the main script calls it from its Quit.
function echo_talk.Stop()
  if echo_talk.retryTick then
    Halvern.UpdateManager.Instance.OnUpdate:Remove(echo_talk.retryTick)
    echo_talk.retryTick = nil
  end
end

-- Connects to host:port and starts the conversation; returns its state table.
function echo_talk.Start(host, port, launch)
  local network = Halvern.NetworkManager.Instance
  local hub = Halvern.UpdateManager.Instance
  local state = { sent = 0, echoed = 0, bytes = 0, drops = 0, done = false }
  local expected, received = nil, ""
  local everUp, up = false, false
  local failedInARow, retryAt, giveUpAt = 0, nil, nil
  local freshSession = false
  local Dispatch

  local function Finish(error)
    state.error = error
    echo_talk.Stop()
  end

  local function SendNext()
    if state.sent == #SIZES then
      state.done = true
      Finish(nil)
      Halvern.Log.Info("Game server echoed", state.echoed, "messages,", state.bytes, "bytes; connection lost",
        state.drops, state.drops == 1 and "time" or "times")
      network:Disconnect()
      return
    end
    state.sent = state.sent + 1
    expected, received = echo_talk.Message(launch, state.sent), ""
    network:Send(expected)
  end

  -- Reconnects once the retry time has come, and ends a reconnection that is not up in time
  -- (the loss it reports counts as a failure); runs on the per-frame hub.
  local function RetryTick()
    local now = Engine.App.RealTime
    if giveUpAt ~= nil and now >= giveUpAt then
      giveUpAt = nil
      network:Disconnect()
    end
    if retryAt == nil or now < retryAt then return end
    retryAt, giveUpAt = nil, now + CONNECT_TIMEOUT
    network:Reconnect()
  end
  echo_talk.Stop()
  echo_talk.retryTick = RetryTick
  hub.OnUpdate:Add(RetryTick)

  local function Lost()
    giveUpAt = nil
    state.drops = state.drops + 1
    if not everUp then return end
    if up then
      up = false
      retryAt = Engine.App.RealTime
      return
    end
    failedInARow = failedInARow + 1
    if failedInARow >= RETRIES then
      Finish(string.format("the game server at %s:%d cannot be reached: %d reconnections failed in a row",
        host, port, failedInARow))
      return
    end
    retryAt = Engine.App.RealTime + RETRY_DELAY
  end

  -- The session is gone on both sides: start a new one on a fresh transport and send the
  -- current message again, since the new session's echo has seen none of it.
  local function NewSession()
    Halvern.Log.Warn("The game server refused to resume the session; starting a new one")
    up, freshSession = false, true
    network:Reset()
    network.LuaDispatch = Dispatch
    giveUpAt = Engine.App.RealTime + CONNECT_TIMEOUT
    network:Connect(host, port)
  end

  -- The front calls this with true or false when the connection comes up or goes down, with
  -- the bytes received, or with nothing when a resumption was refused.
  Dispatch = function(...)
    if state.done or state.error then return end
    if select("#", ...) == 0 then
      NewSession()
      return
    end
    local value = ...
    if value == true then
      everUp, up, failedInARow, giveUpAt = true, true, 0, nil
      if state.sent == 0 then
        SendNext()
      elseif freshSession then
        freshSession, received = false, ""
        network:Send(expected)
      end
    elseif value == false then
      Lost()
    else
      received = received .. value
      if received ~= expected:sub(1, #received) then
        Finish("the echo of message " .. state.sent .. " differs from what was sent")
      elseif #received == #expected then
        state.echoed = state.echoed + 1
        state.bytes = state.bytes + #expected
        SendNext()
      end
    end
  end
  network.LuaDispatch = Dispatch

  Halvern.Log.Info("Connecting to the game server at", host .. ":" .. port)
  network:Connect(host, port)
  return state
end

return echo_talk
