/*
  Main data file, step 4 of 4: the rows every delivered file holds.

  - The settings row: myinfo has exactly one row, which the program only ever updates (without a WHERE
    clause) and never inserts or deletes. The business profile starts empty. Each preference starts at the
    choice the settings editor shows first, so the editor opens with every box filled.
  - The four base cash-book items, numbered 1 to 4 by the item key trigger: deal entry and the imports put
    collections on item 1, payment discounts on 2, payments on 3 and collection discounts on 4. They can be
    neither changed nor deleted in the program.

  Text is written through a UTF8 attachment and stored in the Korean code page.
*/

INSERT INTO myinfo (
  my_name, my_saup, my_subcode, my_uptae, my_jongmok, my_daepyo, my_post, my_add1, my_add2,
  my_damdang, my_tel, my_email, my_fax, my_money,
  ki_sosu_su, ki_sosu_dan, ki_maechul_dan, ki_maeip_dan, ki_cu_language, ki_pr_language,
  ki_cu_where, ki_pr_where, ki_orderby, ki_customer_alarm, ki_product_alarm, ki_backup,
  ki_viewdate, ki_top, ki_left, ki_vat_order,
  ki_price_a, ki_price_b, ki_price_c, ki_price_d, ki_price_e, ki_price_f,
  ki_view_ip, ki_connected, ki_discount,
  ga_paper, ga_pr_code, ga_pr_dan, ga_pr_gum, ga_dang, ga_misu, ga_hyun, ga_pr_date,
  ga_myunggubun, ga_sum, ga_top1, ga_left1, ga_preview, ga_gerae_message, ga_gerae_message2,
  se_texpaper, se_date, se_bun, se_memo_prn, se_youngsu, se_taxpreview, se_top2, se_left2,
  se_bring, se_calc,
  ku_condition, ku_enddate, ku_msg1, ku_msg2, ku_msg3, ku_msg4,
  do_myung_yes_no, do_myung_width, do_myung_height,
  do_tax_yes_no, do_tax_width, do_tax_height,
  do_est_yes_no, do_est_width, do_est_height,
  dm_my, dm_top, dm_left,
  smile_id, smile_pw, hiworks_domain, hiworks_id, hiworks_no)
VALUES (
  '', '', '', '', '', '', '', '', '',
  '', '', '', '', 0,
  '0', '0', '등록단가', '등록단가', '한국어', '한국어',
  '거래처', '제품', '코드순', '알리지 않음', '알리지 않음', '',
  '모두', '0', '0', '제품',
  '출고가A', '출고가B', '출고가C', '출고가D', '출고가E', '출고가F',
  '현재', NULL, '0',
  '가용지', '인쇄함', '인쇄함', '인쇄함', '인쇄함', '인쇄함', '인쇄함', '인쇄함',
  '1', '공급가액', '0', '0', '미리보기', '', '',
  '가용지', '인쇄함', '인쇄함', '인쇄함', '청구', '미리보기', '0', '0',
  'LIST', '세액포함',
  '', '', '', '', '', '',
  '사용안함', '', '',
  '사용안함', '', '',
  '사용안함', '', '',
  '0', '0', '0',
  '', '', '', '', '');

INSERT INTO acount (ac_code, ac_gwamok, ac_won) VALUES ('0001', '수금', 0);
INSERT INTO acount (ac_code, ac_gwamok, ac_won) VALUES ('0002', '지불할인', 0);
INSERT INTO acount (ac_code, ac_gwamok, ac_won) VALUES ('0003', '지불', 0);
INSERT INTO acount (ac_code, ac_gwamok, ac_won) VALUES ('0004', '수금할인', 0);

COMMIT;
