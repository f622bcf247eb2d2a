<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QPrintPreviewDialog</name>
    <message>
        <source>Portrait</source>
        <translation>纵向</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>横向</translation>
    </message>
</context>
<context>
    <name>sonmetra</name>
    <message>
        <source>Usage: sonmetra [--help | --version] [--lang en|zh_CN]

The viewer for the hand-held ultrasonic thickness gauge on a serial cable: live
measurement, download of the gauge&apos;s stored files, the readings as a chart and seven-segment
displays, the measurement database and the thickness report.

It works in the current directory: saved groups live in Sm.mdb there, which it never
creates (sonmetra-newdb makes an empty one), and the serial traffic log goes to APRO.LOG
there. Started from the desktop menu it works in ~/Sonmetra.

  -h, --help     print this help and exit
  --version      print the version and exit
  --lang LANG    en (English) or zh_CN (Simplified Chinese); without it the language
                 follows LC_ALL, LC_MESSAGES or LANG

Qt&apos;s own options (such as -platform or -style) are taken as well.
</source>
        <translation>用法：sonmetra [--help | --version] [--lang en|zh_CN]

手持式超声波测厚仪（串口连接）的上位机程序：实时测量、读取测厚仪中存储的
文件、以柱状图和七段数码显示读数、测量数据库以及测厚报告。

程序在当前目录中工作：保存的数据组存放在该目录的 Sm.mdb 中（程序从不创建它，
可用 sonmetra-newdb 创建一个空数据库），串口通信记录写入该目录的 APRO.LOG。
从桌面菜单启动时，程序在 ~/Sonmetra 中工作。

  -h, --help     显示本帮助并退出
  --version      显示版本并退出
  --lang LANG    en（英文）或 zh_CN（简体中文）；不给出时，语言随
                 LC_ALL、LC_MESSAGES 或 LANG

也接受 Qt 自身的选项（如 -platform 或 -style）。
</translation>
    </message>
</context>
<context>
    <name>sonmetra-export</name>
    <message>
        <source>Reading %1 of group %2 %3.</source>
        <translation>数据组 %2 的读数 %1 %3。</translation>
    </message>
    <message>
        <source>has no value (NULL)</source>
        <translation>没有值（NULL）</translation>
    </message>
    <message>
        <source>is &quot;%1&quot;, which is not a number</source>
        <translation>是“%1”，不是数值</translation>
    </message>
    <message>
        <source>is not a finite number</source>
        <translation>不是有限数值</translation>
    </message>
    <message>
        <source>The file %1 in %2 is an SQLite database but not a measurement database: %3. It was left unchanged.</source>
        <translation>%2 中的文件 %1 是 SQLite 数据库，但不是测量数据库：%3。该文件未做任何改动。</translation>
    </message>
    <message>
        <source>it has no table [%1]</source>
        <translation>其中没有表 [%1]</translation>
    </message>
    <message>
        <source>its table [%1] has no column %2</source>
        <translation>其表 [%1] 中没有列 %2</translation>
    </message>
    <message>
        <source>There is no group %1 in %2.</source>
        <translation>%2 中没有数据组 %1。</translation>
    </message>
    <message>
        <source>A group in %1 has no ID (its GID is NULL).</source>
        <translation>%1 中有一个数据组没有序号（其 GID 为 NULL）。</translation>
    </message>
    <message>
        <source>Group %1 has no %2 (its %3 is NULL), which its report needs.</source>
        <translation>数据组 %1 没有%2（其 %3 为 NULL），而测厚报告需要它。</translation>
    </message>
    <message>
        <source>The output file %1 is the database itself; it was left unchanged.</source>
        <translation>输出文件 %1 就是数据库本身；该文件未做任何改动。</translation>
    </message>
    <message>
        <source>Cannot write %1: %2.</source>
        <translation>无法写入 %1：%2。</translation>
    </message>
    <message>
        <source>Cannot write to standard output: %1.</source>
        <translation>无法写入标准输出：%1。</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>没有给出命令</translation>
    </message>
    <message>
        <source>list takes no group number</source>
        <translation>list 不接受数据组序号</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>未知命令“%1”</translation>
    </message>
    <message>
        <source>%1 takes one group number</source>
        <translation>%1 需要一个数据组序号</translation>
    </message>
    <message>
        <source>the group number &quot;%1&quot; is not a whole number</source>
        <translation>数据组序号“%1”不是整数</translation>
    </message>
    <message>
        <source>pdf needs an output file (-o FILE)</source>
        <translation>pdf 需要输出文件（-o FILE）</translation>
    </message>
    <message>
        <source> (see sonmetra-export --help)</source>
        <translation>（参见 sonmetra-export --help）</translation>
    </message>
    <message>
        <source>Usage: sonmetra-export list [--db PATH] [-o FILE]       the groups as CSV
       sonmetra-export csv GID [--db PATH] [-o FILE]    one group&apos;s readings as CSV
       sonmetra-export pdf GID -o FILE [--db PATH]      one group&apos;s thickness report as PDF
       sonmetra-export trend GID GID... [--tmin MM] [--max-interval YEARS] [--db PATH]
                       [-o FILE.csv|FILE.pdf]   the trend across the groups as surveys
       sonmetra-export --help | --version

Reads the measurement database (Sm.mdb in the current directory unless --db names another)
without creating or changing it, and lets go of it before writing anything. A file that
another program holds (the viewer while its Data Management is open) cannot be read.
CSV goes to standard output unless -o names a file. An output file is written whole or not
at all.

CSV is RFC 4180 in UTF-8: a comma between fields, a point for decimals, a header row.
  list: ID, Time (YYYY-MM-DD HH:MM:SS), Velocity (m/s), Sensor, Material, Comments, Readings
  csv:  No., Thickness (mm), each reading as stored, with at least two decimals
  trend: Point, the thickness in each survey, Loss (mm), Long-term rate (mm/year),
         Short-term rate (mm/year), Rate used (mm/year), Remaining life (years),
         Next inspection (YYYY-MM-DD), Flag; the table of the Trend window
The PDF has the pages PRINT gives for the group once loaded in the viewer; trend writes the
trend report when FILE ends in .pdf, the trend CSV otherwise. Every group of a trend needs a
test time.

Options:
  --db PATH         the measurement database (default: Sm.mdb)
  -o, --output FILE the file to write
  --tmin MM         trend: the minimum thickness in mm (none: no remaining life)
  --max-interval YEARS
                    trend: the longest time between inspections (default: 10)
  -h, --help        this text
  -v, --version     the program&apos;s version
  --lang LANG       en (English) or zh_CN (Simplified Chinese) for the messages and the
                    report; without it the language follows LC_ALL, LC_MESSAGES or LANG

Exit status: 0 done, 1 nothing written (the reason on standard error), 2 wrong usage.
</source>
        <translation>用法：sonmetra-export list [--db PATH] [-o FILE]       以 CSV 列出数据组
      sonmetra-export csv GID [--db PATH] [-o FILE]    以 CSV 导出一个数据组的读数
      sonmetra-export pdf GID -o FILE [--db PATH]      以 PDF 导出一个数据组的测厚报告
      sonmetra-export trend GID GID... [--tmin MM] [--max-interval YEARS] [--db PATH]
                      [-o FILE.csv|FILE.pdf]   把这些数据组作为各次检测，导出腐蚀趋势
      sonmetra-export --help | --version

读取测量数据库（默认为当前目录中的 Sm.mdb，可用 --db 指定其他文件），不创建也不
改动它，并在写出任何内容之前释放它。被其他程序占用的文件（如程序的数据管理窗口
打开时）无法读取。
CSV 写到标准输出，除非用 -o 指定文件。输出文件要么完整写出，要么完全不写。

CSV 为 RFC 4180 格式、UTF-8 编码：字段之间用逗号，小数点用点号，有标题行。
  list： ID, Time (YYYY-MM-DD HH:MM:SS), Velocity (m/s), Sensor, Material, Comments, Readings
  csv：  No., Thickness (mm)，每个读数按存储的值，至少两位小数
  trend：Point、每次检测的厚度、Loss (mm)、Long-term rate (mm/year)、
         Short-term rate (mm/year)、Rate used (mm/year)、Remaining life (years)、
         Next inspection (YYYY-MM-DD)、Flag；即趋势窗口中的表格
PDF 的页面与该数据组在程序中调入后“打印”得到的页面相同；FILE 以 .pdf 结尾时 trend
写出腐蚀趋势报告，否则写出趋势 CSV。趋势中的每个数据组都需要有检测时间。

选项：
  --db PATH         测量数据库（默认：Sm.mdb）
  -o, --output FILE 要写出的文件
  --tmin MM         trend：最小允许厚度，单位 mm（不给出：不计算剩余寿命）
  --max-interval YEARS
                    trend：两次检验之间的最长间隔，单位年（默认：10）
  -h, --help        本帮助
  -v, --version     程序版本
  --lang LANG       消息和报告的语言：en（英文）或 zh_CN（简体中文）；
                    不给出时，语言随 LC_ALL、LC_MESSAGES 或 LANG

退出状态：0 完成，1 未写出任何内容（原因见标准错误），2 用法错误。
</translation>
    </message>
    <message>
        <source>the %1 &quot;%2&quot; is not a number above 0</source>
        <translation>%1“%2”不是大于 0 的数</translation>
    </message>
    <message>
        <source>trend takes two or more group numbers</source>
        <translation>trend 需要两个或更多数据组序号</translation>
    </message>
    <message>
        <source>minimum thickness</source>
        <translation>最小允许厚度</translation>
    </message>
    <message>
        <source>maximum interval</source>
        <translation>最长检验间隔</translation>
    </message>
    <message>
        <source>--tmin and --max-interval belong to trend</source>
        <translation>--tmin 和 --max-interval 只用于 trend</translation>
    </message>
    <message>
        <source>%1 is a Microsoft Access (Jet) database, which sonmetra-export does not read. Convert it first: sonmetra-import %1 --db NEW.mdb (or open it in the viewer, which offers to convert it). The file was left unchanged.</source>
        <translation>%1 是 Microsoft Access (Jet) 数据库，sonmetra-export 不读取它。请先转换：sonmetra-import %1 --db NEW.mdb（或在程序中打开它，程序会提出转换）。该文件未做任何改动。</translation>
    </message>
</context>
<context>
    <name>sonmetra-gauge-sim</name>
    <message>
        <source>--%1: expected a whole number from %2 to %3, not &quot;%4&quot;</source>
        <translation>--%1：应为 %2 至 %3 的整数，而不是“%4”</translation>
    </message>
    <message>
        <source>--%1: expected a number of 0 or more, not &quot;%2&quot;</source>
        <translation>--%1：应为 0 或更大的数，而不是“%2”</translation>
    </message>
    <message>
        <source>Link the line as COM&lt;n&gt; (1-16, default 16).</source>
        <translation>把线路链接为 COM&lt;n&gt;（1-16，默认 16）。</translation>
    </message>
    <message>
        <source>Number of stored files of realistic readings (0-6, default 6).</source>
        <translation>存储的真实读数文件个数（0-6，默认 6）。</translation>
    </message>
    <message>
        <source>Readings in each stored file (0-1000, default 100).</source>
        <translation>每个存储文件中的读数个数（0-1000，默认 100）。</translation>
    </message>
    <message>
        <source>Readings per download block (1-62, default 62).</source>
        <translation>每个下载数据块中的读数个数（1-62，默认 62）。</translation>
    </message>
    <message>
        <source>Send a file without readings as an empty block instead of skipping it.</source>
        <translation>把没有读数的文件作为空数据块发送，而不是跳过。</translation>
    </message>
    <message>
        <source>Live readings a second (default 2; 0 = as fast as the line allows).</source>
        <translation>每秒实时读数个数（默认 2；0 = 线路允许的最快速度）。</translation>
    </message>
    <message>
        <source>Live readings from a file, one per line in mm (e.g. 12.34), instead of generated ones.</source>
        <translation>从文件读取实时读数，每行一个，单位 mm（如 12.34），代替生成的读数。</translation>
    </message>
    <message>
        <source>Answer the viewer&apos;s &apos;Z&apos; with &apos;Z&apos;.</source>
        <translation>用 &apos;Z&apos; 回答程序的 &apos;Z&apos;。</translation>
    </message>
    <message>
        <source>Send at the speed of a 9600-baud line.</source>
        <translation>按 9600 波特线路的速度发送。</translation>
    </message>
    <message>
        <source>Answer nothing.</source>
        <translation>不作任何应答。</translation>
    </message>
    <message>
        <source>Send the next k packets with a wrong checksum.</source>
        <translation>接下来的 k 个数据包以错误的校验和发送。</translation>
    </message>
    <message>
        <source>Leave out the next k packets.</source>
        <translation>丢弃接下来的 k 个数据包。</translation>
    </message>
    <message>
        <source>Send the next k packets twice.</source>
        <translation>接下来的 k 个数据包各发送两次。</translation>
    </message>
    <message>
        <source>Send noise before every packet.</source>
        <translation>在每个数据包前发送杂乱数据。</translation>
    </message>
    <message>
        <source>Hang up the line after this many seconds and exit.</source>
        <translation>经过这么多秒后挂断线路并退出。</translation>
    </message>
    <message>
        <source>Do not print the packets received and sent.</source>
        <translation>不打印收发的数据包。</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>多余的参数：%1</translation>
    </message>
    <message>
        <source>The line failed: %1</source>
        <translation>线路出错：%1</translation>
    </message>
    <message>
        <source>Gauge simulator on %1, linked as COM%2 (%3). Type b and Enter to disconnect from the gauge&apos;s side, z and Enter to end a measurement; Ctrl+C ends it.</source>
        <translation>测厚仪模拟器在 %1 上，链接为 COM%2（%3）。输入 b 并回车从测厚仪一侧断开连接，输入 z 并回车结束测量；Ctrl+C 退出。</translation>
    </message>
    <message>
        <source>COM%1 is not a port from COM%2 to COM%3</source>
        <translation>COM%1 不在 COM%2 至 COM%3 之间</translation>
    </message>
    <message>
        <source>Cannot create the port folder %1</source>
        <translation>无法创建端口文件夹 %1</translation>
    </message>
    <message>
        <source>Cannot replace the link %1</source>
        <translation>无法替换链接 %1</translation>
    </message>
    <message>
        <source>Cannot link %1 to %2: %3</source>
        <translation>无法把 %1 链接到 %2：%3</translation>
    </message>
    <message>
        <source>Cannot remove the link %1</source>
        <translation>无法删除链接 %1</translation>
    </message>
    <message>
        <source>Cannot open a pseudo-terminal (%1: %2)</source>
        <translation>无法打开伪终端（%1：%2）</translation>
    </message>
    <message>
        <source>Cannot watch for signals: %1</source>
        <translation>无法监视信号：%1</translation>
    </message>
    <message>
        <source>%1, line %2: &quot;%3&quot; is not a thickness from 0.00 to %4 mm</source>
        <translation>%1，第 %2 行：“%3”不是 0.00 至 %4 mm 之间的厚度</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>Plays the ultrasonic thickness gauge on a pseudo-terminal linked as COMn in the port folder, so the viewer finds it like any serial port.

--lang en|zh_CN chooses the language; without it the language follows LC_ALL, LC_MESSAGES or LANG.</source>
        <translation>在伪终端上模拟超声波测厚仪，并在端口文件夹中链接为 COMn，程序可像普通串口一样找到它。

--lang en|zh_CN 选择语言；不给出时，语言随 LC_ALL、LC_MESSAGES 或 LANG。</translation>
    </message>
    <message>
        <source>%1 exists and is not a link</source>
        <translation>%1 已存在且不是链接</translation>
    </message>
    <message>
        <source>the line closed</source>
        <translation>线路已关闭</translation>
    </message>
</context>
<context>
    <name>sonmetra-import</name>
    <message>
        <source>group without a group number</source>
        <translation>没有数据组序号的数据组</translation>
    </message>
    <message>
        <source>groups without a group number</source>
        <translation>没有数据组序号的数据组</translation>
    </message>
    <message>
        <source>group with the number of a group before it</source>
        <translation>与前面数据组序号相同的数据组</translation>
    </message>
    <message>
        <source>groups with the number of a group before them</source>
        <translation>与前面数据组序号相同的数据组</translation>
    </message>
    <message>
        <source>reading without a group number</source>
        <translation>没有数据组序号的读数</translation>
    </message>
    <message>
        <source>readings without a group number</source>
        <translation>没有数据组序号的读数</translation>
    </message>
    <message>
        <source>reading without a reading number</source>
        <translation>没有读数序号的读数</translation>
    </message>
    <message>
        <source>readings without a reading number</source>
        <translation>没有读数序号的读数</translation>
    </message>
    <message>
        <source>reading numbered outside 1 to 65535</source>
        <translation>序号不在 1 至 65535 之间的读数</translation>
    </message>
    <message>
        <source>readings numbered outside 1 to 65535</source>
        <translation>序号不在 1 至 65535 之间的读数</translation>
    </message>
    <message>
        <source>reading of no group</source>
        <translation>不属于任何数据组的读数</translation>
    </message>
    <message>
        <source>readings of no group</source>
        <translation>不属于任何数据组的读数</translation>
    </message>
    <message>
        <source>reading with the number of a reading before it</source>
        <translation>与前面读数序号相同的读数</translation>
    </message>
    <message>
        <source>readings with the number of a reading before them</source>
        <translation>与前面读数序号相同的读数</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>（无）</translation>
    </message>
    <message>
        <source>group %1 reading %2</source>
        <translation>数据组 %1 读数 %2</translation>
    </message>
    <message>
        <source>%1: group %2 has %3 %4, outside %5 to %6; nothing was imported.</source>
        <translation>%1：数据组 %2 的 %3 为 %4，不在 %5 至 %6 之间；未导入任何内容。</translation>
    </message>
    <message>
        <source>%1: group %2 has a %3 of %4 characters, more than %5; nothing was imported.</source>
        <translation>%1：数据组 %2 的 %3 有 %4 个字符，超过 %5 个；未导入任何内容。</translation>
    </message>
    <message>
        <source>%1 is not a Sonmetra measurement database (%2); it was left unchanged.</source>
        <translation>%1 不是 Sonmetra 测量数据库（%2）；该文件未做任何改动。</translation>
    </message>
    <message>
        <source>The group numbers of the destination end at %1: %2 more groups would go beyond %3; nothing was imported.</source>
        <translation>目标数据库的数据组序号已到 %1：再加 %2 个数据组将超过 %3；未导入任何内容。</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>group (none)</source>
        <translation>数据组（无序号）</translation>
    </message>
    <message>
        <source>group %1</source>
        <translation>数据组 %1</translation>
    </message>
    <message>
        <source>Dry run: nothing was written.
</source>
        <translation>试运行：未写入任何内容。
</translation>
    </message>
    <message>
        <source>Would import %1 groups with %2 readings from %3 into %4.
</source>
        <translation>将从 %3 导入 %1 个数据组、%2 个读数到 %4。
</translation>
    </message>
    <message>
        <source>Imported %1 groups with %2 readings from %3 into %4.
</source>
        <translation>已从 %3 导入 %1 个数据组、%2 个读数到 %4。
</translation>
    </message>
    <message>
        <source>Group numbers%1: %2
</source>
        <translation>数据组序号%1：%2
</translation>
    </message>
    <message>
        <source> (kept)</source>
        <translation>（保留原序号）</translation>
    </message>
    <message>
        <source>Left out: nothing.
</source>
        <translation>未导入的内容：无。
</translation>
    </message>
    <message>
        <source>Left out, because the database cannot hold them:
</source>
        <translation>未导入以下内容，因为数据库无法容纳：
</translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation>整数</translation>
    </message>
    <message>
        <source>a date and time</source>
        <translation>日期时间</translation>
    </message>
    <message>
        <source>%1 holds no measurement groups: it has no table [%2] (its tables: %3).</source>
        <translation>%1 中没有测量数据组：其中没有表 [%2]（其中的表：%3）。</translation>
    </message>
    <message>
        <source>%1: table [%2] has no column %3.</source>
        <translation>%1：表 [%2] 中没有列 %3。</translation>
    </message>
    <message>
        <source>%1: column %3 of table [%2] is %4, not %5.</source>
        <translation>%1：表 [%2] 的列 %3 是%4，而不是%5。</translation>
    </message>
    <message>
        <source>%1 is damaged: a date lies outside the years 100 to 9999 (day number %2).</source>
        <translation>%1 已损坏：有一个日期不在 100 至 9999 年之间（日数 %2）。</translation>
    </message>
    <message>
        <source>%1 holds no measurement groups: its table [%2] cannot be read (%3).</source>
        <translation>%1 中没有测量数据组：其表 [%2] 无法读取（%3）。</translation>
    </message>
    <message>
        <source>%1 was not found.</source>
        <translation>找不到 %1。</translation>
    </message>
    <message>
        <source>Usage: sonmetra-import SOURCE [--db PATH] [--dry-run] [--progress]
       sonmetra-import --help | --version

Adds the measurement groups of SOURCE, an old Access database (.mdb or .accdb) or another
Sonmetra database, to the measurement database PATH (Sm.mdb in the current directory unless
--db names another; created if missing). SOURCE is only read, never changed.

Into a database without groups the groups keep their numbers; otherwise they are numbered on
after the largest one, in the order of their numbers. Rows the database cannot hold (readings
of no group, a second reading with the same number, missing group or reading numbers,
reading numbers outside 1 to 65535) are left out and counted in the summary.
Everything is written in one transaction: all of it or nothing.

Options:
  --db PATH       the measurement database (default: Sm.mdb)
  --dry-run       read everything and print the summary, but write nothing
  --progress      &quot;progress N&quot; lines (N from 0 to 100) on standard output as it goes
  -h, --help      this text
  -v, --version   the program&apos;s version
  --lang LANG     en (English) or zh_CN (Simplified Chinese); without it the language
                  follows LC_ALL, LC_MESSAGES or LANG

Exit status: 0 imported, 1 nothing written (the reason on standard error), 2 wrong usage.
</source>
        <translation>用法：sonmetra-import SOURCE [--db PATH] [--dry-run] [--progress]
      sonmetra-import --help | --version

把 SOURCE（旧的 Access 数据库 .mdb 或 .accdb，或另一个 Sonmetra 数据库）中的测量
数据组添加到测量数据库 PATH（默认为当前目录中的 Sm.mdb，可用 --db 指定其他文件；
不存在时创建）。SOURCE 只读取，从不改动。

导入到没有数据组的数据库时，数据组保留原序号；否则按原序号的顺序接在最大序号之后
编号。数据库无法容纳的行（不属于任何数据组的读数、序号重复的读数、缺少数据组序号
或读数序号的行、读数序号不在 1 至 65535 之间的行）不导入，并在汇总中计数。
全部内容在一个事务中写入：要么全部写入，要么全不写入。

选项：
  --db PATH       测量数据库（默认：Sm.mdb）
  --dry-run       读取全部内容并打印汇总，但不写入任何内容
  --progress      运行时在标准输出上输出“progress N”行（N 为 0 至 100）
  -h, --help      本帮助
  -v, --version   程序版本
  --lang LANG     en（英文）或 zh_CN（简体中文）；不给出时，语言随
                  LC_ALL、LC_MESSAGES 或 LANG

退出状态：0 已导入，1 未写入任何内容（原因见标准错误），2 用法错误。
</translation>
    </message>
    <message>
        <source>no source database given</source>
        <translation>没有给出源数据库</translation>
    </message>
    <message>
        <source>one source database at a time</source>
        <translation>一次只能导入一个源数据库</translation>
    </message>
    <message>
        <source> (see sonmetra-import --help)</source>
        <translation>（参见 sonmetra-import --help）</translation>
    </message>
    <message>
        <source>%1 is the database to import into; nothing was imported.</source>
        <translation>%1 就是要导入到的数据库；未导入任何内容。</translation>
    </message>
    <message>
        <source>%1 is damaged: reading it did not finish.</source>
        <translation>%1 已损坏：读取未能完成。</translation>
    </message>
    <message>
        <source>a text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>数值</translation>
    </message>
</context>
<context>
    <name>sonmetra-newdb</name>
    <message>
        <source>Usage: sonmetra-newdb [PATH]

Creates an empty Sonmetra measurement database at PATH (default: Sm.mdb in the
current directory). Whatever is already at PATH - a file, a folder or a symbolic
link - is refused and left exactly as it was.

  -h, --help     print this help and exit
  --version      print the version and exit
  --lang LANG    en (English) or zh_CN (Simplified Chinese); without it the language
                 follows LC_ALL, LC_MESSAGES or LANG
</source>
        <translation>用法：sonmetra-newdb [PATH]

在 PATH 处创建一个空的 Sonmetra 测量数据库（默认为当前目录中的 Sm.mdb）。
PATH 处已有的任何东西——文件、文件夹或符号链接——都会被拒绝，并保持原样。

  -h, --help     显示本帮助并退出
  --version      显示版本并退出
  --lang LANG    en（英文）或 zh_CN（简体中文）；不给出时，语言随
                 LC_ALL、LC_MESSAGES 或 LANG
</translation>
    </message>
    <message>
        <source>usage: sonmetra-newdb [PATH]   (default: Sm.mdb in the current directory; see --help)
</source>
        <translation>用法：sonmetra-newdb [PATH]   （默认为当前目录中的 Sm.mdb；参见 --help）
</translation>
    </message>
    <message>
        <source>Created the empty measurement database %1
</source>
        <translation>已创建空的测量数据库 %1
</translation>
    </message>
</context>
<context>
    <name>sonmetra-ports</name>
    <message>
        <source>%1 (pid %2)</source>
        <translation>%1（进程号 %2）</translation>
    </message>
    <message>
        <source>offered</source>
        <translation>可用</translation>
    </message>
    <message>
        <source>not offered: no device</source>
        <translation>不可用：没有设备</translation>
    </message>
    <message>
        <source>not offered: no permission (%1); join the %2 group with `sudo usermod -aG %2 $USER`, then log out and in again</source>
        <translation>不可用：没有权限（%1）；请用 `sudo usermod -aG %2 $USER` 加入 %2 组，然后注销并重新登录</translation>
    </message>
    <message>
        <source>not offered: held by another program</source>
        <translation>不可用：被其他程序占用</translation>
    </message>
    <message>
        <source>not offered: </source>
        <translation>不可用：</translation>
    </message>
    <message>
        <source>%1 (link %2)</source>
        <translation>%1（链接 %2）</translation>
    </message>
    <message>
        <source>Lists COM%1 to COM%2 as the Sonmetra viewer sees them: the device behind each number, and whether the viewer&apos;s port picker would offer it now or why not.

A link or device named COMn in %3 gives port n any device; otherwise COM1-4 are /dev/ttyS0-3, COM5-12 /dev/ttyUSB0-7 and COM13-16 /dev/ttyACM0-3.

--lang en|zh_CN chooses the language; without it the language follows LC_ALL, LC_MESSAGES or LANG.</source>
        <translation>按 Sonmetra 程序看到的样子列出 COM%1 至 COM%2：每个端口号对应的设备，以及程序的端口选择窗口现在是否提供它，不提供的原因。

%3 中名为 COMn 的链接或设备可把任意设备指定为端口 n；否则 COM1-4 为 /dev/ttyS0-3，COM5-12 为 /dev/ttyUSB0-7，COM13-16 为 /dev/ttyACM0-3。

--lang en|zh_CN 选择语言；不给出时，语言随 LC_ALL、LC_MESSAGES 或 LANG。</translation>
    </message>
    <message>
        <source>sonmetra-ports takes no arguments; see --help
</source>
        <translation>sonmetra-ports 不接受参数；参见 --help
</translation>
    </message>
</context>
<context>
    <name>sonmetra::SingleInstance</name>
    <message>
        <source> (process %1)</source>
        <translation>（进程 %1）</translation>
    </message>
    <message>
        <source>Sonmetra is already running for this user%1, but it does not answer. Wait until it does, or end it, and start Sonmetra again.</source>
        <translation>本用户的 Sonmetra 已在运行%1，但没有响应。请等它响应，或结束它，然后重新启动 Sonmetra。</translation>
    </message>
    <message>
        <source>Sonmetra cannot tell whether it is already running: %1</source>
        <translation>Sonmetra 无法判断是否已在运行：%1</translation>
    </message>
    <message>
        <source>the folder %1 cannot be created.</source>
        <translation>无法创建文件夹 %1。</translation>
    </message>
    <message>
        <source>the folder %1 belongs to another account.</source>
        <translation>文件夹 %1 属于其他账户。</translation>
    </message>
    <message>
        <source>other accounts can enter the folder %1.</source>
        <translation>其他账户可以进入文件夹 %1。</translation>
    </message>
    <message>
        <source>the lock file %1 cannot be opened (%2).</source>
        <translation>无法打开锁文件 %1（%2）。</translation>
    </message>
    <message>
        <source>the lock file %1 cannot be locked (%2).</source>
        <translation>无法锁定锁文件 %1（%2）。</translation>
    </message>
    <message>
        <source>the lock file %1 cannot be written (%2).</source>
        <translation>无法写入锁文件 %1（%2）。</translation>
    </message>
    <message>
        <source>later starts cannot reach it at %1: %2.</source>
        <translation>之后启动的程序无法通过 %1 与它联系：%2。</translation>
    </message>
    <message>
        <source>Sonmetra is already running in the folder %1, and its window has come forward. It saves to and loads from the Sm.mdb in that folder, not the one in %2.</source>
        <translation>Sonmetra 已在文件夹 %1 中运行，其窗口已显示在最前。它保存和调入的是该文件夹中的 Sm.mdb，而不是 %2 中的。</translation>
    </message>
</context>
<context>
    <name>sonmetra::TfrmComTest</name>
    <message>
        <source>Connecting</source>
        <translation>正在连接</translation>
    </message>
    <message>
        <source>Trying to connect the instrument via serial interface...</source>
        <translation>正在通过串口连接仪器...</translation>
    </message>
</context>
<context>
    <name>sonmetra::TfrmComset</name>
    <message>
        <source>Please Select Port:</source>
        <translation>请选择端口：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Comm Port</source>
        <translation>通信端口</translation>
    </message>
</context>
<context>
    <name>sonmetra::TfrmDb</name>
    <message>
        <source>Data Management</source>
        <translation>数据管理</translation>
    </message>
    <message>
        <source>Saved groups</source>
        <translation>已保存的数据组</translation>
    </message>
    <message>
        <source>Load Data</source>
        <translation>调入数据</translation>
    </message>
    <message>
        <source>Modify Parameters</source>
        <translation>修改参数</translation>
    </message>
    <message>
        <source>Delete Data</source>
        <translation>删除数据</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>The No. </source>
        <translation>将删除第 </translation>
    </message>
    <message>
        <source> data group will be deleted.<byte value="xd"/>
</source>
        <translation> 号数据组。<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Are you sure?</source>
        <translation>确定吗？</translation>
    </message>
    <message>
        <source>Delete Confirm</source>
        <translation>确认删除</translation>
    </message>
    <message>
        <source>Trend...</source>
        <translation>趋势...</translation>
    </message>
    <message>
        <source>Select two or more surveys of the same points</source>
        <translation>选择同一批测点的两次或更多次检测</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>导入…</translation>
    </message>
    <message>
        <source>Adds the groups of an old Access database or another Sonmetra database</source>
        <translation>添加旧 Access 数据库或另一个 Sonmetra 数据库中的数据组</translation>
    </message>
</context>
<context>
    <name>sonmetra::TfrmFiles</name>
    <message>
        <source>Select File：</source>
        <translation>选择文件：</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Display Data Files</source>
        <translation>显示数据文件</translation>
    </message>
    <message>
        <source>Please Select Files</source>
        <translation>请选择文件</translation>
    </message>
    <message>
        <source>File%1 - %2</source>
        <translation>文件%1 - %2</translation>
    </message>
</context>
<context>
    <name>sonmetra::TfrmLimit</name>
    <message>
        <source>Set Overbound Prompt</source>
        <translation>超限提示设置</translation>
    </message>
    <message>
        <source>Set Prompt</source>
        <translation>超限提示</translation>
    </message>
    <message>
        <source>Upper Limit:</source>
        <translation>上限：</translation>
    </message>
    <message>
        <source>Lower Limit:</source>
        <translation>下限：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The Upper limit can/t be smaller than the lower one. Please input again.</source>
        <translation>上限不能小于下限，请重新输入。</translation>
    </message>
</context>
<context>
    <name>sonmetra::TfrmMain</name>
    <message>
        <source>CONN</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Connect to the Instrument</source>
        <translation>连接仪器</translation>
    </message>
    <message>
        <source>DISCON</source>
        <translation>断开</translation>
    </message>
    <message>
        <source>Disconnect </source>
        <translation>断开与仪器的连接</translation>
    </message>
    <message>
        <source>START</source>
        <translation>测量</translation>
    </message>
    <message>
        <source>START MEASUREMENT</source>
        <translation>开始实时测量</translation>
    </message>
    <message>
        <source>START MEASURE </source>
        <translation>开始实时测量</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Stop measurement</source>
        <translation>停止测量</translation>
    </message>
    <message>
        <source>  Downloading The measurement data file...</source>
        <translation>  正在读取测量数据文件...</translation>
    </message>
    <message>
        <source>The measurement data file stored in the instrument is downloaded successfully</source>
        <translation>仪器中存储的测量数据文件已读取成功</translation>
    </message>
    <message>
        <source>File Download</source>
        <translation>读取文件</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save Current Data</source>
        <translation>保存当前数据</translation>
    </message>
    <message>
        <source>LOAD</source>
        <translation>调入</translation>
    </message>
    <message>
        <source>Load data from Database</source>
        <translation>从数据库调入数据</translation>
    </message>
    <message>
        <source>PRINT</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Print Data</source>
        <translation>打印数据</translation>
    </message>
    <message>
        <source>LIMIT</source>
        <translation>限值</translation>
    </message>
    <message>
        <source>Limit Setting</source>
        <translation>上下限设置</translation>
    </message>
    <message>
        <source>CLEAR</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Clear Current Data Cache</source>
        <translation>清除当前数据</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>读取</translation>
    </message>
    <message>
        <source>Download Measurement Data File Stored In The Instrument</source>
        <translation>读取仪器中存储的测量数据文件</translation>
    </message>
    <message>
        <source>Display the file downloaded</source>
        <translation>显示已读取的文件</translation>
    </message>
    <message>
        <source>RX</source>
        <translation>接收</translation>
    </message>
    <message>
        <source>TX</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>No connect to instrument</source>
        <translation>未连接仪器</translation>
    </message>
    <message>
        <source>Sonmetra  for Ultrasonic Thickness Gauge ----V2.20</source>
        <translation>Sonmetra  超声波测厚仪 ----V2.20</translation>
    </message>
    <message>
        <source>  Receiving measurement data...</source>
        <translation>  正在接收测量数据...</translation>
    </message>
    <message>
        <source>You will delete the measure data currently displayed! <byte value="xd"/>
<byte value="xd"/>
Are you sure?</source>
        <translation>将删除当前显示的测量数据！<byte value="xd"/>
<byte value="xd"/>
确定吗？</translation>
    </message>
    <message>
        <source>Data Delete</source>
        <translation>删除数据</translation>
    </message>
</context>
<context>
    <name>sonmetra::TfrmSave</name>
    <message>
        <source>Save Data</source>
        <translation>保存数据</translation>
    </message>
</context>
<context>
    <name>sonmetra::TfrmUpdate</name>
    <message>
        <source>Modify Parameters</source>
        <translation>修改参数</translation>
    </message>
</context>
<context>
    <name>sonmetra::db</name>
    <message>
        <source>The database file %1 was not found in %2.</source>
        <translation>在 %2 中找不到数据库文件 %1。</translation>
    </message>
    <message>
        <source>The database file %1 in %2 could not be read (%3).</source>
        <translation>无法读取 %2 中的数据库文件 %1（%3）。</translation>
    </message>
    <message>
        <source>The database file %1 in %2 is empty.</source>
        <translation>%2 中的数据库文件 %1 是空文件。</translation>
    </message>
    <message>
        <source>The database file %1 in %2 is a Microsoft Access (Jet) database, which this program cannot read. The file was left unchanged.</source>
        <translation>%2 中的数据库文件 %1 是 Microsoft Access (Jet) 数据库，本程序无法读取。该文件未做任何改动。</translation>
    </message>
    <message>
        <source>The file %1 in %2 is not a database. It was left unchanged.</source>
        <translation>%2 中的文件 %1 不是数据库。该文件未做任何改动。</translation>
    </message>
    <message>
        <source>The database file %1 is in use by another program (%2).</source>
        <translation>数据库文件 %1 正被其他程序使用（%2）。</translation>
    </message>
    <message>
        <source>The database file %1 in %2 could not be opened (%3).</source>
        <translation>无法打开 %2 中的数据库文件 %1（%3）。</translation>
    </message>
    <message>
        <source>The database file %1 is not connected.</source>
        <translation>数据库文件 %1 未连接。</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; not found</source>
        <translation>找不到字段“%1”</translation>
    </message>
    <message>
        <source>The database connection is not an SQLite one.</source>
        <translation>该数据库连接不是 SQLite 连接。</translation>
    </message>
    <message>
        <source>%1: Table &apos;%2&apos; not found</source>
        <translation>%1：找不到表“%2”</translation>
    </message>
    <message>
        <source>%1: Field &apos;%2&apos; not found</source>
        <translation>%1：找不到字段“%2”</translation>
    </message>
    <message>
        <source>%1: Type mismatch for field &apos;%2&apos;, expecting: %3 actual: %4</source>
        <translation>%1：字段“%2”类型不符，应为：%3，实际为：%4</translation>
    </message>
    <message>
        <source>Table %1 is not in edit mode</source>
        <translation>表 %1 不在编辑状态</translation>
    </message>
    <message>
        <source>Table %1: the edited row is gone</source>
        <translation>表 %1：正在编辑的行已不存在</translation>
    </message>
    <message>
        <source>Table %1: Field &apos;%2&apos; not found</source>
        <translation>表 %1：找不到字段“%2”</translation>
    </message>
    <message>
        <source>Could not convert variant of type (%1) into type (%2)</source>
        <translation>无法将类型（%1）的值转换为类型（%2）</translation>
    </message>
</context>
<context>
    <name>sonmetra::i18n</name>
    <message>
        <source>--lang takes en or zh_CN, not &quot;%1&quot;</source>
        <translation>--lang 只接受 en 或 zh_CN，不接受“%1”</translation>
    </message>
    <message>
        <source>en</source>
        <comment>the --lang value that names this translation</comment>
        <translation>zh_CN</translation>
    </message>
</context>
<context>
    <name>sonmetra::jet</name>
    <message>
        <source>%1 is damaged: %2.</source>
        <translation>%1 已损坏：%2。</translation>
    </message>
    <message>
        <source>%1 has no table [%2].</source>
        <translation>%1 中没有表 [%2]。</translation>
    </message>
    <message>
        <source>its list of tables cannot be read</source>
        <translation>其表清单无法读取</translation>
    </message>
    <message>
        <source>its list of tables is longer than the file</source>
        <translation>其表清单比文件还长</translation>
    </message>
    <message>
        <source>a table&apos;s definition lies beyond the end of the file</source>
        <translation>有一个表的定义超出了文件末尾</translation>
    </message>
    <message>
        <source>the definition of table [%1] cannot be read</source>
        <translation>表 [%1] 的定义无法读取</translation>
    </message>
    <message>
        <source>the columns of table [%1] cannot be read</source>
        <translation>表 [%1] 的列无法读取</translation>
    </message>
    <message>
        <source>a column of table [%1] cannot be read</source>
        <translation>表 [%1] 的一列无法读取</translation>
    </message>
    <message>
        <source>%1 was not found.</source>
        <translation>找不到 %1。</translation>
    </message>
    <message>
        <source>%1 could not be read (%2).</source>
        <translation>无法读取 %1（%2）。</translation>
    </message>
    <message>
        <source>%1 is not an Access database.</source>
        <translation>%1 不是 Access 数据库。</translation>
    </message>
    <message>
        <source>it ends part-way through (%1 bytes)</source>
        <translation>文件不完整（%1 字节）</translation>
    </message>
    <message>
        <source>%1 is an Access database of a kind that cannot be read.</source>
        <translation>%1 是一种无法读取的 Access 数据库。</translation>
    </message>
    <message>
        <source>%1: table [%2] has no column %3.</source>
        <translation>%1：表 [%2] 中没有列 %3。</translation>
    </message>
    <message>
        <source>table [%1] has more rows than the file has room for</source>
        <translation>表 [%1] 的行数超出了文件的容量</translation>
    </message>
    <message>
        <source>a row of table [%1] cannot be found</source>
        <translation>找不到表 [%1] 的一行</translation>
    </message>
    <message>
        <source>a row of table [%1] cannot be read</source>
        <translation>表 [%1] 的一行无法读取</translation>
    </message>
    <message>
        <source>a value of %1 in table [%2] lies outside its row</source>
        <translation>表 [%2] 中 %1 的一个值超出了所在行</translation>
    </message>
    <message>
        <source>a text of %1 in table [%2] is cut short</source>
        <translation>表 [%2] 中 %1 的一段文本不完整</translation>
    </message>
    <message>
        <source>a text of %1 in table [%2] cannot be read</source>
        <translation>表 [%2] 中 %1 的一段文本无法读取</translation>
    </message>
    <message>
        <source>%1: column %2 of table [%3] holds %4 values, which this program does not read.</source>
        <translation>%1：表 [%3] 的列 %2 存放的是 %4 类型的值，本程序不读取。</translation>
    </message>
    <message>
        <source>table [%1] holds %2 rows, of which %3 could be read</source>
        <translation>表 [%1] 有 %2 行，其中 %3 行可以读取</translation>
    </message>
</context>
<context>
    <name>sonmetra::linktext</name>
    <message>
        <source>Comm Error</source>
        <translation>通信错误</translation>
    </message>
    <message>
        <source>Comm port Error.<byte value="xd"/>
Please reset it.</source>
        <translation>通信端口错误。<byte value="xd"/>
请重新设置。</translation>
    </message>
    <message>
        <source>Comm module Error.</source>
        <translation>通信模块错误。</translation>
    </message>
    <message>
        <source>Last Comm task does not over.<byte value="xd"/>
Please waiting.</source>
        <translation>上一个通信任务尚未结束。<byte value="xd"/>
请稍候。</translation>
    </message>
    <message>
        <source>Communication ERROR with remote device.<byte value="xd"/>
Please check.</source>
        <translation>与仪器通信出错。<byte value="xd"/>
请检查。</translation>
    </message>
    <message>
        <source>  Communication Error, Re-trying...</source>
        <translation>  通信错误，正在重试...</translation>
    </message>
    <message>
        <source>No instrument detected at the specified port</source>
        <translation>在指定端口未检测到仪器</translation>
    </message>
    <message>
        <source>Connection failed</source>
        <translation>连接失败</translation>
    </message>
    <message>
        <source>Can not find any available com port.</source>
        <translation>找不到可用的串口。</translation>
    </message>
    <message>
        <source>  COM%1 Connected!</source>
        <translation>  COM%1 已连接！</translation>
    </message>
    <message>
        <source>not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Disconnecting...</source>
        <translation>正在断开连接...</translation>
    </message>
</context>
<context>
    <name>sonmetra::readings::ReadingsView</name>
    <message>
        <source>Readings</source>
        <translation>读数</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Copy chart</source>
        <translation>复制图表</translation>
    </message>
    <message>
        <source>Reading display %1</source>
        <translation>读数显示 %1</translation>
    </message>
    <message>
        <source>Newest reading on the page</source>
        <translation>本页最新读数的序号</translation>
    </message>
    <message>
        <source>Oldest reading on the page</source>
        <translation>本页最早读数的序号</translation>
    </message>
    <message>
        <source>Average:</source>
        <translation>平均值：</translation>
    </message>
    <message>
        <source>StdDev:</source>
        <translation>标准差：</translation>
    </message>
    <message>
        <source>Maxinum:</source>
        <translation>最大值：</translation>
    </message>
    <message>
        <source>Mininum:</source>
        <translation>最小值：</translation>
    </message>
    <message>
        <source>Number:</source>
        <translation>个数：</translation>
    </message>
</context>
<context>
    <name>sonmetra::report</name>
    <message>
        <source>Data Report</source>
        <translation>测厚报告</translation>
    </message>
    <message>
        <source>Sonmetra for THICKNESS GUAGE</source>
        <translation>Sonmetra 测厚仪</translation>
    </message>
    <message>
        <source>Sensor: </source>
        <translation>探头：</translation>
    </message>
    <message>
        <source>Velocity: %1 m/s</source>
        <translation>声速：%1 m/s</translation>
    </message>
    <message>
        <source>Material: </source>
        <translation>材料：</translation>
    </message>
    <message>
        <source>Comments: </source>
        <translation>备注：</translation>
    </message>
    <message>
        <source>Time: %1    Print Time: %2</source>
        <translation>检测时间：%1    打印时间：%2</translation>
    </message>
    <message>
        <source>Velocity: </source>
        <translation>声速：</translation>
    </message>
    <message>
        <source>Material:</source>
        <translation>材料：</translation>
    </message>
    <message>
        <source>Time:    Print: </source>
        <translation>检测时间：    打印时间：</translation>
    </message>
    <message>
        <source>Thickness Data Report</source>
        <translation>测厚报告</translation>
    </message>
    <message>
        <source>Page: [PAGE#]     Total Page: [TOTALPAGES] </source>
        <translation>第 [PAGE#] 页     共 [TOTALPAGES] 页 </translation>
    </message>
</context>
<context>
    <name>sonmetra::reportengine</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Close the preview</source>
        <translation>关闭预览</translation>
    </message>
    <message>
        <source>The report page cannot be drawn.</source>
        <translation>无法绘制报告页面。</translation>
    </message>
    <message>
        <source>Preview - </source>
        <translation>预览 - </translation>
    </message>
    <message>
        <source>The PDF file %1 cannot be written.</source>
        <translation>无法写入 PDF 文件 %1。</translation>
    </message>
    <message>
        <source>The PDF cannot be written (%1).</source>
        <translation>无法写入 PDF（%1）。</translation>
    </message>
    <message>
        <source>The report text %1 shows the field &quot;%2&quot;, which has no value.</source>
        <translation>报告文本 %1 显示的字段“%2”没有值。</translation>
    </message>
    <message>
        <source>Preparing page %1 of %2</source>
        <translation>正在准备第 %1 页，共 %2 页</translation>
    </message>
    <message>
        <source>Counting pages: %1</source>
        <translation>正在计算页数：%1</translation>
    </message>
    <message>
        <source>The report layout is faulty: %1.</source>
        <translation>报告版面有误：%1。</translation>
    </message>
</context>
<context>
    <name>sonmetra::serial</name>
    <message>
        <source>no lock folder can be written for %1</source>
        <translation>没有可写入 %1 锁文件的文件夹</translation>
    </message>
    <message>
        <source>the port is in use by another program</source>
        <translation>该端口正被其他程序使用</translation>
    </message>
    <message>
        <source>Cannot open COM%1: there is no such port</source>
        <translation>无法打开 COM%1：没有这个端口</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>无法打开 %1：%2</translation>
    </message>
    <message>
        <source>%1 is not open</source>
        <translation>%1 未打开</translation>
    </message>
    <message>
        <source>%1 stopped working: the device has gone away</source>
        <translation>%1 停止工作：设备已断开</translation>
    </message>
    <message>
        <source>%1 stopped working: %2</source>
        <translation>%1 停止工作：%2</translation>
    </message>
    <message>
        <source>All timer triggers of the serial port are in use</source>
        <translation>串口的定时触发器已全部占用</translation>
    </message>
    <message>
        <source>Cannot write the serial traffic log %1: %2</source>
        <translation>无法写入串口通信记录 %1：%2</translation>
    </message>
</context>
<context>
    <name>sonmetra::storage</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Test Time :</source>
        <translation>检测时间：</translation>
    </message>
    <message>
        <source>Velocity(m/s)：</source>
        <translation>声速(m/s)：</translation>
    </message>
    <message>
        <source>Sensor Type:</source>
        <translation>探头类型：</translation>
    </message>
    <message>
        <source>Material:</source>
        <translation>材料：</translation>
    </message>
    <message>
        <source>Comments:</source>
        <translation>备注：</translation>
    </message>
    <message>
        <source>Test Time:</source>
        <translation>检测时间：</translation>
    </message>
    <message>
        <source>velocity(m/s):</source>
        <translation>声速(m/s)：</translation>
    </message>
    <message>
        <source>Could not load group %1: reading %2 (%3) is outside the range of a reading, -%4 to %4</source>
        <translation>无法调入数据组 %1：读数 %2（%3）超出读数范围 -%4 至 %4</translation>
    </message>
    <message>
        <source>%1
Undoing the save failed too (%2); the file was closed, which undoes it.</source>
        <translation>%1
撤销保存也失败了（%2）；文件已关闭，保存随之撤销。</translation>
    </message>
    <message>
        <source>The database schema is missing from the program.</source>
        <translation>程序中缺少数据库结构。</translation>
    </message>
    <message>
        <source>%1 exists already; it is left as it is.</source>
        <translation>%1 已存在，未做改动。</translation>
    </message>
    <message>
        <source>%1 could not be created: %2</source>
        <translation>无法创建 %1：%2</translation>
    </message>
    <message>
        <source>Convert Database</source>
        <translation>转换数据库</translation>
    </message>
    <message>
        <source>%1 could not be kept as %2 (%3).</source>
        <translation>无法将 %1 保留为 %2（%3）。</translation>
    </message>
    <message>
        <source>The converted database could not be named %1 (%2).</source>
        <translation>转换后的数据库无法命名为 %1（%2）。</translation>
    </message>
    <message>
        <source>No free name was found to keep %1 under.</source>
        <translation>找不到可用来保留 %1 的文件名。</translation>
    </message>
    <message>
        <source>%1 is an old Microsoft Access database, which Sonmetra cannot use as it is.<byte value="xd"/>
Convert it to a Sonmetra database now? Its groups are copied into a new %1; the Access file itself is kept unchanged beside it as %2.</source>
        <translation>%1 是旧的 Microsoft Access 数据库，Sonmetra 不能直接使用。<byte value="xd"/>
现在把它转换为 Sonmetra 数据库吗？其中的数据组将复制到新的 %1 中；Access 文件本身原样保留在旁边，名为 %2。</translation>
    </message>
    <message>
        <source>%1 could not be converted: %2</source>
        <translation>无法转换 %1：%2</translation>
    </message>
    <message>
        <source>%1 could not be converted: %2 %1 was left unchanged.</source>
        <translation>无法转换 %1：%2 %1 未做任何改动。</translation>
    </message>
    <message>
        <source>%1 is now a Sonmetra database. The Access original is kept unchanged as %2.<byte value="xd"/>
<byte value="xd"/>
%3</source>
        <translation>%1 现在是 Sonmetra 数据库。Access 原文件原样保留为 %2。<byte value="xd"/>
<byte value="xd"/>
%3</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Importing the groups of %1…</source>
        <translation>正在导入 %1 中的数据组…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Import progress</source>
        <translation>导入进度</translation>
    </message>
    <message>
        <source>How far the import of %1 has come; Cancel ends it, importing nothing</source>
        <translation>%1 的导入进度；“取消”将结束导入，不导入任何内容</translation>
    </message>
    <message>
        <source>%1 could not be imported: the program %2 could not be started (%3).</source>
        <translation>无法导入 %1：无法启动程序 %2（%3）。</translation>
    </message>
    <message>
        <source>The import of %1 was cancelled; nothing was imported.</source>
        <translation>%1 的导入已取消；未导入任何内容。</translation>
    </message>
    <message>
        <source>The import of %1 stopped unexpectedly; nothing was imported, and %1 was not changed.</source>
        <translation>%1 的导入意外中止；未导入任何内容，%1 未做改动。</translation>
    </message>
    <message>
        <source>the import ended with status %1</source>
        <translation>导入以状态 %1 结束</translation>
    </message>
    <message>
        <source>%1 could not be imported:<byte value="xd"/>
%2</source>
        <translation>无法导入 %1：<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Import Groups</source>
        <translation>导入数据组</translation>
    </message>
    <message>
        <source>Access and Sonmetra databases (*.mdb *.accdb *.MDB *.ACCDB);;All files (*)</source>
        <translation>Access 和 Sonmetra 数据库 (*.mdb *.accdb *.MDB *.ACCDB);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Database to import</source>
        <translation>要导入的数据库</translation>
    </message>
    <message>
        <source>An old Access database or another Sonmetra database whose groups are added to this one</source>
        <translation>将其数据组添加到本数据库的旧 Access 数据库或另一个 Sonmetra 数据库</translation>
    </message>
</context>
<context>
    <name>sonmetra::storage::GroupGrid</name>
    <message>
        <source>ID</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>velocity</source>
        <translation>声速</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>探头</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>材料</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>备注</translation>
    </message>
</context>
<context>
    <name>sonmetra::trend</name>
    <message>
        <source>Page: [PAGE#]     Total Page: [TOTALPAGES] </source>
        <translation>第 [PAGE#] 页     共 [TOTALPAGES] 页 </translation>
    </message>
    <message>
        <source>Point</source>
        <translation>测点</translation>
    </message>
    <message>
        <source>First</source>
        <translation>首次</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>末次</translation>
    </message>
    <message>
        <source>Loss</source>
        <translation>减薄</translation>
    </message>
    <message>
        <source>Long</source>
        <translation>长期</translation>
    </message>
    <message>
        <source>Short</source>
        <translation>短期</translation>
    </message>
    <message>
        <source>Rate</source>
        <translation>采用</translation>
    </message>
    <message>
        <source>Life</source>
        <translation>寿命</translation>
    </message>
    <message>
        <source>mm/y</source>
        <translation>mm/年</translation>
    </message>
    <message>
        <source>years</source>
        <translation>年</translation>
    </message>
    <message>
        <source>Next insp.</source>
        <translation>下次检验</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>标记</translation>
    </message>
    <message>
        <source>Printed: </source>
        <translation>打印时间：</translation>
    </message>
    <message>
        <source>Component: %1    Material: %2    Groups: %3</source>
        <translation>部件：%1    材料：%2    数据组：%3</translation>
    </message>
    <message>
        <source>Minimum thickness: %1    Maximum interval: %2 years</source>
        <translation>最小允许厚度：%1    最长检验间隔：%2 年</translation>
    </message>
    <message>
        <source>none given</source>
        <translation>未给出</translation>
    </message>
    <message>
        <source>(%1 more lines of summary in the window and the CSV)</source>
        <translation>（窗口和 CSV 中还有 %1 行汇总）</translation>
    </message>
    <message>
        <source>Trend Report</source>
        <translation>腐蚀趋势报告</translation>
    </message>
    <message>
        <source>.</source>
        <comment>the end of a summary line</comment>
        <translation>。</translation>
    </message>
    <message>
        <source>1 point</source>
        <translation>1 个测点</translation>
    </message>
    <message>
        <source>%1 points</source>
        <translation>%1 个测点</translation>
    </message>
    <message>
        <source>Group %1 has no test time, so it cannot be placed among the surveys.</source>
        <translation>数据组 %1 没有检测时间，无法排入各次检测中。</translation>
    </message>
    <message>
        <source>Groups %1 have no test time, so they cannot be placed among the surveys.</source>
        <translation>数据组 %1 没有检测时间，无法排入各次检测中。</translation>
    </message>
    <message>
        <source>A trend needs at least two surveys; 1 was given.</source>
        <translation>趋势至少需要两次检测；只给出了 1 次。</translation>
    </message>
    <message>
        <source>A trend needs at least two surveys; %1 were given.</source>
        <translation>趋势至少需要两次检测；只给出了 %1 次。</translation>
    </message>
    <message>
        <source>Surveys: %1 used of %2, from %3 to %4.</source>
        <translation>检测：共 %2 次，采用 %1 次，从 %3 到 %4。</translation>
    </message>
    <message>
        <source>Group %1 (%2) left out of the rates: less than six months before group %3 (%4).</source>
        <translation>数据组 %1（%2）未计入腐蚀速率：距数据组 %3（%4）不足六个月。</translation>
    </message>
    <message>
        <source>One survey left in use: no rates.</source>
        <translation>只剩一次检测可用：无腐蚀速率。</translation>
    </message>
    <message>
        <source>Points: %1</source>
        <translation>测点：%1</translation>
    </message>
    <message>
        <source>, %1 without a rate (read in fewer than two surveys)</source>
        <translation>，%1 个无腐蚀速率（少于两次检测有读数）</translation>
    </message>
    <message>
        <source>Readings of 0.00 (failed on the gauge) taken as missing: %1.</source>
        <translation>读数为 0.00（测厚仪未测得）按缺失处理：%1。</translation>
    </message>
    <message>
        <source>Worst point: none; no point thins.</source>
        <translation>最严重测点：无；没有测点减薄。</translation>
    </message>
    <message>
        <source>Worst point: %1, %2 mm/year</source>
        <translation>最严重测点：%1，%2 mm/年</translation>
    </message>
    <message>
        <source>, below minimum at %1 mm</source>
        <translation>，已低于最小允许厚度，为 %1 mm</translation>
    </message>
    <message>
        <source>, remaining life %1 years</source>
        <translation>，剩余寿命 %1 年</translation>
    </message>
    <message>
        <source>Earliest next inspection: %1 (point %2).</source>
        <translation>最早的下次检验日期：%1（测点 %2）。</translation>
    </message>
    <message>
        <source>Below minimum (%1 mm): %2.</source>
        <translation>低于最小允许厚度（%1 mm）：%2。</translation>
    </message>
    <message>
        <source>No minimum thickness given: no remaining life.</source>
        <translation>未给出最小允许厚度：无剩余寿命。</translation>
    </message>
    <message>
        <source>Points flagged: %1.</source>
        <translation>有标记的测点：%1。</translation>
    </message>
    <message>
        <source>Thicker than before: %1</source>
        <translation>比上次更厚：%1</translation>
    </message>
    <message>
        <source>, %1 by more than 10 % (measure again)</source>
        <translation>，其中 %1 个超过 10 %（请重新测量）</translation>
    </message>
    <message>
        <source>%1 group %2 (mm%3)</source>
        <translation>%1 数据组 %2 (mm%3)</translation>
    </message>
    <message>
        <source>, left out</source>
        <translation>，未计入</translation>
    </message>
    <message>
        <source>Loss (mm)</source>
        <translation>减薄量 (mm)</translation>
    </message>
    <message>
        <source>Long-term rate (mm/year)</source>
        <translation>长期腐蚀速率 (mm/年)</translation>
    </message>
    <message>
        <source>Short-term rate (mm/year)</source>
        <translation>短期腐蚀速率 (mm/年)</translation>
    </message>
    <message>
        <source>Rate used (mm/year)</source>
        <translation>采用的腐蚀速率 (mm/年)</translation>
    </message>
    <message>
        <source>Remaining life (years)</source>
        <translation>剩余寿命 (年)</translation>
    </message>
    <message>
        <source>Next inspection</source>
        <translation>下次检验日期</translation>
    </message>
    <message>
        <source>thicker %1 %%2</source>
        <translation>增厚 %1 %%2</translation>
    </message>
    <message>
        <source>: measure again</source>
        <translation>：请重新测量</translation>
    </message>
    <message>
        <source>below minimum</source>
        <translation>低于最小允许厚度</translation>
    </message>
    <message>
        <source>close survey left out</source>
        <translation>相近的检测未计入</translation>
    </message>
    <message>
        <source>; </source>
        <translation>；</translation>
    </message>
</context>
<context>
    <name>sonmetra::trend::TrendWindow</name>
    <message>
        <source>used</source>
        <translation>计入</translation>
    </message>
    <message>
        <source>left out</source>
        <translation>未计入</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>数据组</translation>
    </message>
    <message>
        <source>Rates</source>
        <translation>腐蚀速率</translation>
    </message>
    <message>
        <source>Velocity (m/s)</source>
        <translation>声速 (m/s)</translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation>探头</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>材料</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Trend across surveys</source>
        <translation>各次检测的腐蚀趋势</translation>
    </message>
    <message>
        <source>Surveys</source>
        <translation>检测</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>汇总</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>测点</translation>
    </message>
    <message>
        <source>Thickness over time of the selected points</source>
        <translation>所选测点的厚度随时间变化</translation>
    </message>
    <message>
        <source>Copy table</source>
        <translation>复制表格</translation>
    </message>
    <message>
        <source>The table as tab-separated text (Ctrl+C)</source>
        <translation>以制表符分隔的文本复制表格（Ctrl+C）</translation>
    </message>
    <message>
        <source>Export CSV...</source>
        <translation>导出 CSV...</translation>
    </message>
    <message>
        <source>Print...</source>
        <translation>打印...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Surveys in time order</source>
        <translation>按时间排序的各次检测</translation>
    </message>
    <message>
        <source>Minimum thickness (mm)</source>
        <translation>最小允许厚度 (mm)</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>The thinnest the wall may be; empty: no remaining life</source>
        <translation>壁厚允许的最小值；留空：不计算剩余寿命</translation>
    </message>
    <message>
        <source>Maximum interval (years)</source>
        <translation>最长检验间隔 (年)</translation>
    </message>
    <message>
        <source>&amp;Minimum thickness (mm):</source>
        <translation>最小允许厚度 (mm)(&amp;M)：</translation>
    </message>
    <message>
        <source>Maximum &amp;interval (years):</source>
        <translation>最长检验间隔 (年)(&amp;I)：</translation>
    </message>
    <message>
        <source>Thickness over time</source>
        <translation>厚度随时间变化</translation>
    </message>
    <message>
        <source>No points selected.</source>
        <translation>未选择测点。</translation>
    </message>
    <message>
        <source>thicker 10.0 %: measure again</source>
        <translation>增厚 10.0 %：请重新测量</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>最小允许厚度</translation>
    </message>
    <message>
        <source>Point %1</source>
        <translation>测点 %1</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>导出 CSV</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV 文件 (*.csv)</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
</context>
<context>
    <name>sonmetra::ui</name>
    <message>
        <source>lit</source>
        <translation>亮</translation>
    </message>
    <message>
        <source>dark</source>
        <translation>灭</translation>
    </message>
    <message>
        <source>Page up</source>
        <translation>向上翻页</translation>
    </message>
    <message>
        <source>Page down</source>
        <translation>向下翻页</translation>
    </message>
    <message>
        <source>Readings chart</source>
        <translation>读数图表</translation>
    </message>
    <message>
        <source>Window %1 to %2</source>
        <translation>显示范围 %1 至 %2</translation>
    </message>
    <message>
        <source>, no bars</source>
        <translation>，无读数</translation>
    </message>
    <message>
        <source>, no bars in view of %1</source>
        <translation>，%1 个读数均不在显示范围内</translation>
    </message>
    <message>
        <source>, bars %1 to %2 of %3</source>
        <translation>，第 %1 至 %2 个读数，共 %3 个</translation>
    </message>
    <message>
        <source>List index out of bounds (%1)</source>
        <translation>列表索引越界（%1）</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Sonmetra_EN</source>
        <translation>Sonmetra_CN</translation>
    </message>
    <message>
        <source>no value</source>
        <translation>无数值</translation>
    </message>
    <message>
        <source>overflow</source>
        <translation>溢出</translation>
    </message>
    <message>
        <source>not a number</source>
        <translation>非数值</translation>
    </message>
    <message>
        <source>infinite</source>
        <translation>正无穷大</translation>
    </message>
    <message>
        <source>minus infinite</source>
        <translation>负无穷大</translation>
    </message>
    <message>
        <source>+%1 more</source>
        <translation>另有 %1 个</translation>
    </message>
</context>
</TS>
