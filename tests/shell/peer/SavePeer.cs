// A .NET peer for the save files: writes and reads the records with the runtime's BinaryFormatter.
//
//   save_peer.exe write FILE   reads one record in the line format from stdin and saves it to FILE
//   save_peer.exe read FILE    loads FILE and prints its record in the line format
//   save_peer.exe bench DIR    times save and load of a user record and of 1,000 events in DIR,
//                              and their encoding and decoding in memory
//
// Line format: one line per record, fields in declaration order, separated by spaces; a text is
// "~" when absent, otherwise "x" followed by the hex digits of its UTF-8 bytes. A list is a line
// "List<EventData> COUNT" (or NotificateData) followed by COUNT record lines.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using System.Threading;

[Serializable]
public class GameUserData {
  public string userId;
  public string name;
  public int coins;
  public long installTime = 100000000000;
  public int sex;
  public int age = -1;
}

[Serializable]
public class EventData {
  public string title;
  public int secondsAfterFirstPlay;
  public int secondsAfterFirstPlayShow;
}

[Serializable]
public class NotificateData {
  public int secondsAfterFirstPlay;
  public string largeIcon;
  public string title;
  public string message;
}

// Files written elsewhere name another library; a reader of foreign files binds by class name.
sealed class ByClassNameBinder : SerializationBinder {
  const string ListPrefix = "System.Collections.Generic.List`1[[";

  public override Type BindToType(string assemblyName, string typeName) {
    if (typeName.StartsWith(ListPrefix)) {
      string argument = typeName.Substring(ListPrefix.Length);
      int end = argument.IndexOfAny(new[] {',', ']'});
      Type element = Record(end < 0 ? argument : argument.Substring(0, end));
      if (element != null) return typeof(List<>).MakeGenericType(element);
    }
    if (typeName.EndsWith("[]")) {
      Type element = Record(typeName.Substring(0, typeName.Length - 2));
      if (element != null) return element.MakeArrayType();
    }
    return Record(typeName);
  }

  static Type Record(string typeName) {
    switch (typeName.Substring(typeName.LastIndexOf('.') + 1)) {
      case "GameUserData": return typeof(GameUserData);
      case "EventData": return typeof(EventData);
      case "NotificateData": return typeof(NotificateData);
      default: return null;
    }
  }
}

static class SavePeer {
  static int Main(string[] args) {
    // Numbers in the line format are the same whatever the machine's locale.
    Thread.CurrentThread.CurrentCulture = CultureInfo.InvariantCulture;
    try {
      if (args.Length == 2 && args[0] == "write") {
        object record = Parse(Console.In);
        using (var file = File.Create(args[1])) new BinaryFormatter().Serialize(file, record);
        return 0;
      }
      if (args.Length == 2 && args[0] == "read") {
        object record;
        using (var file = File.OpenRead(args[1])) record = Reader().Deserialize(file);
        Console.Out.Write(Describe(record));
        return 0;
      }
      if (args.Length == 2 && args[0] == "bench") {
        Bench(args[1]);
        return 0;
      }
      Console.Error.WriteLine("usage: save_peer.exe write|read FILE, or bench DIR");
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine(e);
      return 1;
    }
  }

  static BinaryFormatter Reader() {
    var formatter = new BinaryFormatter();
    formatter.Binder = new ByClassNameBinder();
    return formatter;
  }

  // ---- line format ----

  static string Text(string value) {
    if (value == null) return "~";
    var hex = new StringBuilder("x");
    foreach (byte b in Encoding.UTF8.GetBytes(value)) hex.Append(b.ToString("x2"));
    return hex.ToString();
  }

  static string ParseText(string token) {
    if (token == "~") return null;
    if (token.Length == 0 || token[0] != 'x' || token.Length % 2 != 1)
      throw new FormatException("bad text token: " + token);
    var bytes = new byte[(token.Length - 1) / 2];
    for (int i = 0; i < bytes.Length; ++i) bytes[i] = Convert.ToByte(token.Substring(1 + 2 * i, 2), 16);
    // Equal texts become one instance, so the formatter writes references to strings too.
    return String.Intern(Encoding.UTF8.GetString(bytes));
  }

  static string Describe(object record) {
    var text = new StringBuilder();
    var events = record as List<EventData>;
    var notifications = record as List<NotificateData>;
    if (events != null) {
      text.Append("List<EventData> ").Append(events.Count).Append('\n');
      foreach (var entry in events) text.Append(Line(entry)).Append('\n');
    } else if (notifications != null) {
      text.Append("List<NotificateData> ").Append(notifications.Count).Append('\n');
      foreach (var entry in notifications) text.Append(Line(entry)).Append('\n');
    } else {
      text.Append(Line(record)).Append('\n');
    }
    return text.ToString();
  }

  static string Line(object record) {
    var user = record as GameUserData;
    if (user != null)
      return string.Join(" ", "GameUserData", Text(user.userId), Text(user.name), user.coins,
                         user.installTime, user.sex, user.age);
    var entry = record as EventData;
    if (entry != null)
      return string.Join(" ", "EventData", Text(entry.title), entry.secondsAfterFirstPlay,
                         entry.secondsAfterFirstPlayShow);
    var note = record as NotificateData;
    if (note != null)
      return string.Join(" ", "NotificateData", note.secondsAfterFirstPlay, Text(note.largeIcon),
                         Text(note.title), Text(note.message));
    throw new InvalidDataException("unexpected record " + (record == null ? "null" : record.GetType().ToString()));
  }

  static object Parse(TextReader input) {
    string[] head = Fields(input);
    if (head[0] == "List<EventData>") {
      var list = new List<EventData>();
      for (int i = int.Parse(head[1]); i > 0; --i) list.Add((EventData)Record(Fields(input)));
      return list;
    }
    if (head[0] == "List<NotificateData>") {
      var list = new List<NotificateData>();
      for (int i = int.Parse(head[1]); i > 0; --i) list.Add((NotificateData)Record(Fields(input)));
      return list;
    }
    return Record(head);
  }

  static string[] Fields(TextReader input) {
    string line = input.ReadLine();
    if (line == null) throw new EndOfStreamException("missing record line");
    return line.Split(' ');
  }

  static object Record(string[] f) {
    switch (f[0]) {
      case "GameUserData":
        return new GameUserData {
          userId = ParseText(f[1]), name = ParseText(f[2]), coins = int.Parse(f[3]),
          installTime = long.Parse(f[4]), sex = int.Parse(f[5]), age = int.Parse(f[6])
        };
      case "EventData":
        return new EventData {
          title = ParseText(f[1]), secondsAfterFirstPlay = int.Parse(f[2]),
          secondsAfterFirstPlayShow = int.Parse(f[3])
        };
      case "NotificateData":
        return new NotificateData {
          secondsAfterFirstPlay = int.Parse(f[1]), largeIcon = ParseText(f[2]),
          title = ParseText(f[3]), message = ParseText(f[4])
        };
      default:
        throw new FormatException("unknown record " + f[0]);
    }
  }

  // ---- bench ----

  // Prints "NAME NANOSECONDS" per operation, after a warm-up that lets the JIT compile everything.
  static void Bench(string folder) {
    var user = new GameUserData { userId = "9f0c2a", name = "Маша", coins = 120, sex = 1, age = 6 };
    var events = new List<EventData>();
    for (int i = 0; i < 1000; ++i)
      events.Add(new EventData { title = "event " + i, secondsAfterFirstPlay = i * 60,
                                 secondsAfterFirstPlayShow = i * 60 + 30 });
    string userFile = Path.Combine(folder, "user.bin");
    string eventsFile = Path.Combine(folder, "events.bin");
    Measure("save_user", () => Save(user, userFile));
    Measure("load_user", () => Load(userFile));
    Measure("save_events", () => Save(events, eventsFile));
    Measure("load_events", () => Load(eventsFile));
    byte[] userBytes = Encode(user);
    byte[] eventBytes = Encode(events);
    Measure("encode_user", () => Encode(user));
    Measure("decode_user", () => Decode(userBytes));
    Measure("encode_events", () => Encode(events));
    Measure("decode_events", () => Decode(eventBytes));
  }

  static byte[] Encode(object record) {
    using (var memory = new MemoryStream()) {
      new BinaryFormatter().Serialize(memory, record);
      return memory.ToArray();
    }
  }

  static object Decode(byte[] bytes) {
    using (var memory = new MemoryStream(bytes)) return Reader().Deserialize(memory);
  }

  static void Save(object record, string path) {
    using (var file = File.Create(path)) new BinaryFormatter().Serialize(file, record);
  }

  static object Load(string path) {
    using (var file = File.OpenRead(path)) return Reader().Deserialize(file);
  }

  static void Measure(string name, Action operation) {
    for (int i = 0; i < 20; ++i) operation();
    var clock = Stopwatch.StartNew();
    long runs = 0;
    while (clock.ElapsedMilliseconds < 500 || runs < 20) {
      operation();
      ++runs;
    }
    double nanoseconds = clock.Elapsed.TotalMilliseconds * 1e6 / runs;
    Console.Out.WriteLine(name + " " + nanoseconds.ToString(CultureInfo.InvariantCulture));
  }
}
