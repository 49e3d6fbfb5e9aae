# Writes the man page orvandel.1 from the program's own --help, so they never differ.
execute_process(COMMAND ${EXE} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "orvandel --help failed")
endif()
string(REPLACE ";" "@SEMICOLON@" help "${help}")
string(REPLACE "\\" "\\\\" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(options "")
foreach(line IN LISTS lines)
  if(line MATCHES "^  (\\\\-\\\\-[^ ]+( [^ ]+)?)  +(.*)$")
    string(APPEND options ".TP\n.B ${CMAKE_MATCH_1}\n${CMAKE_MATCH_3}\n")
  endif()
endforeach()
string(REPLACE "@SEMICOLON@" ";" options "${options}")
file(WRITE ${OUT} ".TH ORVANDEL 1 \"\" \"Orvandel ${VERSION}\" \"User Commands\"
.SH NAME
orvandel \\- software\\-defined\\-radio transceiver on the PC's sound cards
.SH SYNOPSIS
.B orvandel
[\\fIoptions\\fR]
.SH DESCRIPTION
Orvandel receives USB, LSB, AM, FM and broadcast FM from an I/Q receiver on a sound card
(or from a recording), shows the band as a waterfall and serves the decoding program
Tessaryn over TCP port 3020. Without \\fB\\-\\-headless\\fR it opens its window.
.PP
The options set the run only: the settings file keeps what was chosen in the window,
and a run that changes nothing there does not write it. A batch run
(\\fB\\-\\-headless \\-\\-batch\\fR) has no second clock to follow: its speaker file
holds every sample the receiver makes, at the nominal output rate.
.SH OPTIONS
${options}.SH EXAMPLES
Play the demo band installed with the program, in the window or headless:
.PP
.nf
orvandel \\-\\-demo
orvandel \\-\\-headless \\-\\-batch \\-\\-demo \\-\\-speaker\\-file usb.wav \\-\\-waterfall band.png
.fi
.PP
Receive a recording of a band, as fast as the processor allows:
.PP
.nf
orvandel \\-\\-headless \\-\\-batch \\-\\-rx\\-file band.wav \\-\\-mode lsb \\-\\-offset \\-9000 \\-\\-speaker\\-file out.wav
.fi
.PP
Transmit the tune carrier for five seconds into a file instead of the TX card:
.PP
.nf
orvandel \\-\\-headless \\-\\-batch \\-\\-rate 48000 \\-\\-transmit tune \\-\\-duration 5 \\-\\-tx\\-file iq.wav
.fi
.PP
Serve the band to the decoding program, and rig control to WSJT\\-X:
.PP
.nf
orvandel \\-\\-headless \\-\\-link \\-\\-demo
orvandel \\-\\-rigctl
.fi
.SH SERIAL PUSH\\-TO\\-TALK
The PTT output and input ports are chosen in the settings menu among the serial ports the
system has. On Debian they belong to the group \\fBdialout\\fR: a user who is not in it
cannot open them (\\fBsudo adduser\\fR \\fIuser\\fR \\fBdialout\\fR, then log in again).
The lines are dropped the moment a port opens, and keyed only while a transmission
started from the window, the foot switch or rig control runs.
.SH RIG CONTROL
With \\fB\\-\\-rigctl\\fR, or \\fBRig control\\fR in the settings menu, Orvandel serves
Hamlib's NET rigctl protocol on 127.0.0.1:4532, so WSJT\\-X, JS8Call, fldigi and
loggers follow and set its frequency and mode and key it. In WSJT\\-X: Settings, Radio,
Rig \\fBHamlib NET rigctl\\fR, Network Server \\fB127.0.0.1:4532\\fR, PTT Method
\\fBCAT\\fR, Mode \\fBData/Pkt\\fR; Audio output to the sound card Orvandel uses as
its microphone card. In fldigi: Configure, Rig control, Hamlib, Rig \\fBHamlib NET
rigctl\\fR, Device \\fB127.0.0.1:4532\\fR. A client's PTT starts a voice transmission
from the microphone card (keying the serial PTT as the foot switch does) and ends it
after the release delay; a client that leaves releases it at once.
.PP
.nf
rigctl \\-m 2 \\-r 127.0.0.1:4532 f
rigctl \\-m 2 \\-r 127.0.0.1:4532 M PKTUSB \\-1
.fi
.SH FILES
.TP
.I ~/.config/orvandel/CONFORVL.SER
the settings
.TP
.I ~/.config/orvandel/SDR_QRG.TXT
the HF frequency memory
.TP
.I ~/.config/orvandel/orvandel.conf
the settings of what goes beyond them (rig control on or off, and its port:
\\fBrig_control_port=\\fR\\fIPORT\\fR)
.SH ENVIRONMENT
.TP
.B ORVANDEL_KERNELS
\\fBbaseline\\fR, \\fBavx2\\fR or \\fBavx512\\fR: the instruction set of the signal
processing for the whole run (the best the processor has by default); a level the
processor lacks is refused. Every level gives the same bits.
.SH EXIT STATUS
0 on success, 1 for a failure at run time, 2 for a bad command line.
.SH SEE ALSO
.BR orvandel\\-link (1)
")
