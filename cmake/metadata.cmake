# What tuition says of itself wherever it is packaged or shown: who makes it,
# and what it does, in a line and in a paragraph.
set(TUITION_VENDOR "the tuition authors")
set(TUITION_MAINTAINER "The tuition authors <tuition@example.org>")
set(TUITION_SUMMARY "record the payment of one person's tuition")
set(TUITION_DESCRIPTION "\
tuition asks at a text console for a first and a last name, sets the tuition
owed to 1200, and asks for payment amounts until nothing is owed. It then
writes one sentence that names the person. Scripts can feed it answers through
a pipe and rely on its exact output and exit status.")
