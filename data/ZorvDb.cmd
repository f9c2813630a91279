; ZorvDb.cmd: command aliases of the interactive layer.
; Each line: a command id, then the names (any case) that run it. The first line naming an
; alias wins.
1	l	line	ln
2	a	arc
3	c	circle	ci
4	el	ellipse
5	ea	ellipsearc	earc
6	pl	pline	polyline
7	apl	arcpolyline	apline
8	pg	pol	polygon
9	st	star	polystar
10	spi	spiral
11	spl	spline
12	cs	cspline	cubicspline
13	cw	cobweb
15	h	bh	hatch
16	t	dt	text
17	rec	rect	rectangle
18	b	box
19	d	dim	dimension
24	e	erase	del
25	ar	array
26	co	cp	copy
27	cr	copyrotate
28	mi	mirror
29	ro	rotate
30	sc	scale
31	m	mv	move
32	x	explode
33	ex	extend
34	tr	trim
36	pe	pedit	polylineedit
; ZorvDraw's own commands: a line or an arc going on from what was drawn last.
32980	lc	lcontinue
32981	ac	acontinue
