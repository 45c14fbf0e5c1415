-- The clean-up stamp of the demo shop: not yet run.
INSERT INTO GBAKCHK (BACKSEQ, YOBI_STR1) VALUES (1, NULL);
