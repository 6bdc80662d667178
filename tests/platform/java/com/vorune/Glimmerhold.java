package com.vorune;

// Stand-in of the application class: returns the texts a test sets.
public class Glimmerhold {
  private static String uuid = "";
  private static String osVersion = "";
  private static String appVersion = "";
  private static int asked = 0;

  public static synchronized void set(String newUuid, String newOsVersion, String newAppVersion) {
    uuid = newUuid;
    osVersion = newOsVersion;
    appVersion = newAppVersion;
  }

  public static synchronized int timesAsked() {
    return asked;
  }

  public static synchronized String getUuid() {
    asked++;
    return uuid;
  }

  public static synchronized String getCurrentAndroidVersion() {
    asked++;
    return osVersion;
  }

  public static synchronized String getAppVersionName() {
    asked++;
    return appVersion;
  }

  public static String throwing() {
    throw new IllegalStateException("from Java");
  }
}
