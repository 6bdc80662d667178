package com.vorune.sdks;

import java.util.ArrayList;
import java.util.List;

// Stand-in of the application's activity: records the static calls the client makes.
public class sdkActivity {
  private static final List<String> calls = new ArrayList<>();

  private static synchronized void record(String call) {
    calls.add(call);
  }

  public static void showDialogx(String title, String content) {
    record("showDialogx|" + title + "|" + content);
  }

  public static void ChoosePayMode(String[] names) {
    record("ChoosePayMode|" + String.join("|", names));
  }

  public static void Exit() {
    record("Exit");
  }

  public static void showTipDialog() {
    record("showTipDialog");
  }

  // The calls so far, one a line, and forgets them.
  public static synchronized String takeCalls() {
    String all = String.join("\n", calls);
    calls.clear();
    return all;
  }
}
