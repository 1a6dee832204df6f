{
  "skillActions": [
    {
      "actionType": 4,
      "buffArgs": {
        "id": 5,
        "duration": {"valueType": 1, "floatV": 3.0},
        "buffAttrs": [{"buffAttrType": 3, "value": {"valueType": 1, "floatV": 0.1}}]
      }
    }
  ]
}
