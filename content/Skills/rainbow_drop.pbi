{
  "skillActions": [
    {"actionType": 5}
  ]
}
