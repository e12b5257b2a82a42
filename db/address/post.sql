/*
  Lot-number address database (data/post.idb, table post): the table the postal-code lookup reads,
  and a small set of made-up rows covering every search field, with and without a village and a
  building. A shop replaces this file with the full address data of the postal service.
*/

CREATE TABLE post (
  zip_code   INTEGER,
  z_zipcode  VARCHAR(7),
  z_do       VARCHAR(20),
  z_si       VARCHAR(20),
  z_dong     VARCHAR(30),
  z_li       VARCHAR(30),
  z_bilding  VARCHAR(70),
  z_addr     VARCHAR(100)
);
CREATE INDEX post_dong ON post (z_dong);

INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (1, '431-980', '서울특별시', '강남구', '역삼동', '', '50~64', '서울특별시 강남구 역삼동 50~64');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (2, '431-850', '서울특별시', '강남구', '역삼동', '', '597~609', '서울특별시 강남구 역삼동 597~609');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (3, '431-941', '서울특별시', '강남구', '역삼동', '', '89~149', '서울특별시 강남구 역삼동 89~149');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (4, '431-438', '서울특별시', '강남구', '삼성동', '', '565~624', '서울특별시 강남구 삼성동 565~624');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (5, '431-070', '서울특별시', '강남구', '삼성동', '', '롯데캐슬', '서울특별시 강남구 삼성동 롯데캐슬');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (6, '431-136', '서울특별시', '강남구', '삼성동', '', '현대아파트', '서울특별시 강남구 삼성동 현대아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (7, '431-655', '서울특별시', '강남구', '대치동', '', '푸르지오', '서울특별시 강남구 대치동 푸르지오');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (8, '431-606', '서울특별시', '강남구', '대치동', '', '', '서울특별시 강남구 대치동');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (9, '431-416', '서울특별시', '강남구', '대치동', '', '', '서울특별시 강남구 대치동');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (10, '431-057', '서울특별시', '강남구', '논현동', '', '', '서울특별시 강남구 논현동');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (11, '431-306', '서울특별시', '강남구', '논현동', '', '우성아파트', '서울특별시 강남구 논현동 우성아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (12, '431-157', '서울특별시', '강남구', '논현동', '', '316~392', '서울특별시 강남구 논현동 316~392');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (13, '310-518', '서울특별시', '종로구', '사직동', '', '푸르지오', '서울특별시 종로구 사직동 푸르지오');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (14, '310-554', '서울특별시', '종로구', '사직동', '', '우성아파트', '서울특별시 종로구 사직동 우성아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (15, '310-805', '서울특별시', '종로구', '사직동', '', '한신빌딩', '서울특별시 종로구 사직동 한신빌딩');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (16, '310-486', '서울특별시', '종로구', '청운동', '', '롯데캐슬', '서울특별시 종로구 청운동 롯데캐슬');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (17, '310-955', '서울특별시', '종로구', '청운동', '', '주공아파트', '서울특별시 종로구 청운동 주공아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (18, '310-380', '서울특별시', '종로구', '청운동', '', '삼성래미안', '서울특별시 종로구 청운동 삼성래미안');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (19, '310-264', '서울특별시', '종로구', '혜화동', '', '', '서울특별시 종로구 혜화동');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (20, '310-259', '서울특별시', '종로구', '혜화동', '', '', '서울특별시 종로구 혜화동');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (21, '310-547', '서울특별시', '종로구', '혜화동', '', '주공아파트', '서울특별시 종로구 혜화동 주공아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (22, '528-178', '서울특별시', '마포구', '서교동', '', '한신빌딩', '서울특별시 마포구 서교동 한신빌딩');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (23, '528-165', '서울특별시', '마포구', '서교동', '', '주공아파트', '서울특별시 마포구 서교동 주공아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (24, '528-441', '서울특별시', '마포구', '서교동', '', '', '서울특별시 마포구 서교동');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (25, '528-089', '서울특별시', '마포구', '합정동', '', '', '서울특별시 마포구 합정동');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (26, '528-906', '서울특별시', '마포구', '합정동', '', '한신빌딩', '서울특별시 마포구 합정동 한신빌딩');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (27, '528-358', '서울특별시', '마포구', '합정동', '', '한신빌딩', '서울특별시 마포구 합정동 한신빌딩');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (28, '528-618', '서울특별시', '마포구', '공덕동', '', '주공아파트', '서울특별시 마포구 공덕동 주공아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (29, '528-603', '서울특별시', '마포구', '공덕동', '', '주공아파트', '서울특별시 마포구 공덕동 주공아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (30, '528-080', '서울특별시', '마포구', '공덕동', '', '', '서울특별시 마포구 공덕동');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (31, '691-707', '부산광역시', '해운대구', '우동', '', '주공아파트', '부산광역시 해운대구 우동 주공아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (32, '691-301', '부산광역시', '해운대구', '우동', '', '우성아파트', '부산광역시 해운대구 우동 우성아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (33, '691-918', '부산광역시', '해운대구', '우동', '', '푸르지오', '부산광역시 해운대구 우동 푸르지오');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (34, '691-365', '부산광역시', '해운대구', '중동', '', '', '부산광역시 해운대구 중동');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (35, '691-373', '부산광역시', '해운대구', '중동', '', '', '부산광역시 해운대구 중동');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (36, '691-515', '부산광역시', '해운대구', '중동', '', '295~316', '부산광역시 해운대구 중동 295~316');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (37, '691-766', '부산광역시', '해운대구', '좌동', '', '현대아파트', '부산광역시 해운대구 좌동 현대아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (38, '691-417', '부산광역시', '해운대구', '좌동', '', '우성아파트', '부산광역시 해운대구 좌동 우성아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (39, '691-948', '부산광역시', '해운대구', '좌동', '', '주공아파트', '부산광역시 해운대구 좌동 주공아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (40, '540-894', '부산광역시', '중구', '남포동', '', '426~476', '부산광역시 중구 남포동 426~476');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (41, '540-709', '부산광역시', '중구', '남포동', '', '우성아파트', '부산광역시 중구 남포동 우성아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (42, '540-990', '부산광역시', '중구', '남포동', '', '현대아파트', '부산광역시 중구 남포동 현대아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (43, '540-164', '부산광역시', '중구', '광복동', '', '238~272', '부산광역시 중구 광복동 238~272');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (44, '540-022', '부산광역시', '중구', '광복동', '', '주공아파트', '부산광역시 중구 광복동 주공아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (45, '540-861', '부산광역시', '중구', '광복동', '', '롯데캐슬', '부산광역시 중구 광복동 롯데캐슬');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (46, '249-439', '대구광역시', '수성구', '범어동', '', '580~625', '대구광역시 수성구 범어동 580~625');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (47, '249-985', '대구광역시', '수성구', '범어동', '', '', '대구광역시 수성구 범어동');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (48, '249-537', '대구광역시', '수성구', '범어동', '', '롯데캐슬', '대구광역시 수성구 범어동 롯데캐슬');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (49, '249-680', '대구광역시', '수성구', '만촌동', '', '푸르지오', '대구광역시 수성구 만촌동 푸르지오');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (50, '249-767', '대구광역시', '수성구', '만촌동', '', '892~968', '대구광역시 수성구 만촌동 892~968');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (51, '249-411', '대구광역시', '수성구', '만촌동', '', '우성아파트', '대구광역시 수성구 만촌동 우성아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (52, '749-420', '인천광역시', '연수구', '송도동', '', '214~275', '인천광역시 연수구 송도동 214~275');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (53, '749-176', '인천광역시', '연수구', '송도동', '', '54~72', '인천광역시 연수구 송도동 54~72');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (54, '749-010', '인천광역시', '연수구', '송도동', '', '롯데캐슬', '인천광역시 연수구 송도동 롯데캐슬');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (55, '749-164', '인천광역시', '연수구', '연수동', '', '373~381', '인천광역시 연수구 연수동 373~381');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (56, '749-082', '인천광역시', '연수구', '연수동', '', '현대아파트', '인천광역시 연수구 연수동 현대아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (57, '749-638', '인천광역시', '연수구', '연수동', '', '우성아파트', '인천광역시 연수구 연수동 우성아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (58, '455-626', '광주광역시', '서구', '치평동', '', '한신빌딩', '광주광역시 서구 치평동 한신빌딩');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (59, '455-495', '광주광역시', '서구', '치평동', '', '500~564', '광주광역시 서구 치평동 500~564');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (60, '455-501', '광주광역시', '서구', '치평동', '', '주공아파트', '광주광역시 서구 치평동 주공아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (61, '455-329', '광주광역시', '서구', '농성동', '', '768~816', '광주광역시 서구 농성동 768~816');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (62, '455-768', '광주광역시', '서구', '농성동', '', '삼성래미안', '광주광역시 서구 농성동 삼성래미안');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (63, '455-500', '광주광역시', '서구', '농성동', '', '', '광주광역시 서구 농성동');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (64, '470-160', '대전광역시', '유성구', '봉명동', '', '', '대전광역시 유성구 봉명동');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (65, '470-786', '대전광역시', '유성구', '봉명동', '', '659~675', '대전광역시 유성구 봉명동 659~675');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (66, '470-722', '대전광역시', '유성구', '봉명동', '', '삼성래미안', '대전광역시 유성구 봉명동 삼성래미안');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (67, '470-540', '대전광역시', '유성구', '궁동', '', '한신빌딩', '대전광역시 유성구 궁동 한신빌딩');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (68, '470-940', '대전광역시', '유성구', '궁동', '', '229~302', '대전광역시 유성구 궁동 229~302');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (69, '470-564', '대전광역시', '유성구', '궁동', '', '229~258', '대전광역시 유성구 궁동 229~258');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (70, '332-214', '경기도', '성남시 분당구', '정자동', '', '749~757', '경기도 성남시 분당구 정자동 749~757');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (71, '332-038', '경기도', '성남시 분당구', '정자동', '', '삼성래미안', '경기도 성남시 분당구 정자동 삼성래미안');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (72, '332-493', '경기도', '성남시 분당구', '정자동', '', '삼성래미안', '경기도 성남시 분당구 정자동 삼성래미안');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (73, '332-208', '경기도', '성남시 분당구', '서현동', '', '롯데캐슬', '경기도 성남시 분당구 서현동 롯데캐슬');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (74, '332-989', '경기도', '성남시 분당구', '서현동', '', '한신빌딩', '경기도 성남시 분당구 서현동 한신빌딩');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (75, '332-467', '경기도', '성남시 분당구', '서현동', '', '한신빌딩', '경기도 성남시 분당구 서현동 한신빌딩');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (76, '204-242', '경기도', '양평군', '양평읍', '양근리', '주공아파트', '경기도 양평군 양평읍 양근리 주공아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (77, '204-211', '경기도', '양평군', '양평읍', '양근리', '한신빌딩', '경기도 양평군 양평읍 양근리 한신빌딩');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (78, '204-219', '경기도', '양평군', '양평읍', '오빈리', '주공아파트', '경기도 양평군 양평읍 오빈리 주공아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (79, '204-649', '경기도', '양평군', '양평읍', '오빈리', '롯데캐슬', '경기도 양평군 양평읍 오빈리 롯데캐슬');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (80, '204-870', '경기도', '양평군', '양평읍', '창대리', '669~718', '경기도 양평군 양평읍 창대리 669~718');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (81, '204-828', '경기도', '양평군', '양평읍', '창대리', '푸르지오', '경기도 양평군 양평읍 창대리 푸르지오');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (82, '204-096', '경기도', '양평군', '용문면', '다문리', '푸르지오', '경기도 양평군 용문면 다문리 푸르지오');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (83, '204-132', '경기도', '양평군', '용문면', '다문리', '우성아파트', '경기도 양평군 용문면 다문리 우성아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (84, '204-811', '경기도', '양평군', '용문면', '광탄리', '현대아파트', '경기도 양평군 용문면 광탄리 현대아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (85, '204-499', '경기도', '양평군', '용문면', '광탄리', '652~699', '경기도 양평군 용문면 광탄리 652~699');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (86, '262-184', '강원도', '홍천군', '화촌면', '구성포리', '605~669', '강원도 홍천군 화촌면 구성포리 605~669');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (87, '262-835', '강원도', '홍천군', '화촌면', '구성포리', '푸르지오', '강원도 홍천군 화촌면 구성포리 푸르지오');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (88, '262-159', '강원도', '홍천군', '화촌면', '송정리', '롯데캐슬', '강원도 홍천군 화촌면 송정리 롯데캐슬');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (89, '262-856', '강원도', '홍천군', '화촌면', '송정리', '롯데캐슬', '강원도 홍천군 화촌면 송정리 롯데캐슬');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (90, '262-495', '강원도', '홍천군', '홍천읍', '희망리', '푸르지오', '강원도 홍천군 홍천읍 희망리 푸르지오');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (91, '262-969', '강원도', '홍천군', '홍천읍', '희망리', '한신빌딩', '강원도 홍천군 홍천읍 희망리 한신빌딩');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (92, '262-169', '강원도', '홍천군', '홍천읍', '연봉리', '', '강원도 홍천군 홍천읍 연봉리');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (93, '262-031', '강원도', '홍천군', '홍천읍', '연봉리', '', '강원도 홍천군 홍천읍 연봉리');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (94, '299-855', '충청북도', '청주시 상당구', '북문로1가', '', '현대아파트', '충청북도 청주시 상당구 북문로1가 현대아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (95, '299-038', '충청북도', '청주시 상당구', '북문로1가', '', '삼성래미안', '충청북도 청주시 상당구 북문로1가 삼성래미안');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (96, '299-227', '충청북도', '청주시 상당구', '북문로1가', '', '삼성래미안', '충청북도 청주시 상당구 북문로1가 삼성래미안');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (97, '299-523', '충청북도', '청주시 상당구', '용암동', '', '현대아파트', '충청북도 청주시 상당구 용암동 현대아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (98, '299-792', '충청북도', '청주시 상당구', '용암동', '', '롯데캐슬', '충청북도 청주시 상당구 용암동 롯데캐슬');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (99, '299-343', '충청북도', '청주시 상당구', '용암동', '', '삼성래미안', '충청북도 청주시 상당구 용암동 삼성래미안');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (100, '162-941', '전라남도', '순천시', '조례동', '', '한신빌딩', '전라남도 순천시 조례동 한신빌딩');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (101, '162-929', '전라남도', '순천시', '조례동', '', '주공아파트', '전라남도 순천시 조례동 주공아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (102, '162-688', '전라남도', '순천시', '조례동', '', '롯데캐슬', '전라남도 순천시 조례동 롯데캐슬');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (103, '162-844', '전라남도', '순천시', '연향동', '', '900~969', '전라남도 순천시 연향동 900~969');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (104, '162-143', '전라남도', '순천시', '연향동', '', '523~530', '전라남도 순천시 연향동 523~530');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (105, '162-903', '전라남도', '순천시', '연향동', '', '주공아파트', '전라남도 순천시 연향동 주공아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (106, '253-186', '경상북도', '경주시', '황남동', '', '743~763', '경상북도 경주시 황남동 743~763');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (107, '253-579', '경상북도', '경주시', '황남동', '', '531~603', '경상북도 경주시 황남동 531~603');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (108, '253-578', '경상북도', '경주시', '황남동', '', '주공아파트', '경상북도 경주시 황남동 주공아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (109, '253-813', '경상북도', '경주시', '보문동', '', '', '경상북도 경주시 보문동');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (110, '253-068', '경상북도', '경주시', '보문동', '', '현대아파트', '경상북도 경주시 보문동 현대아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (111, '253-205', '경상북도', '경주시', '보문동', '', '삼성래미안', '경상북도 경주시 보문동 삼성래미안');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (112, '563-585', '경상남도', '창원시 의창구', '팔용동', '', '', '경상남도 창원시 의창구 팔용동');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (113, '563-944', '경상남도', '창원시 의창구', '팔용동', '', '628~697', '경상남도 창원시 의창구 팔용동 628~697');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (114, '563-630', '경상남도', '창원시 의창구', '팔용동', '', '284~346', '경상남도 창원시 의창구 팔용동 284~346');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (115, '563-530', '경상남도', '창원시 의창구', '용호동', '', '', '경상남도 창원시 의창구 용호동');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (116, '563-529', '경상남도', '창원시 의창구', '용호동', '', '현대아파트', '경상남도 창원시 의창구 용호동 현대아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (117, '563-725', '경상남도', '창원시 의창구', '용호동', '', '', '경상남도 창원시 의창구 용호동');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (118, '672-924', '제주특별자치도', '제주시', '이도이동', '', '현대아파트', '제주특별자치도 제주시 이도이동 현대아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (119, '672-870', '제주특별자치도', '제주시', '이도이동', '', '주공아파트', '제주특별자치도 제주시 이도이동 주공아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (120, '672-150', '제주특별자치도', '제주시', '이도이동', '', '우성아파트', '제주특별자치도 제주시 이도이동 우성아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (121, '672-134', '제주특별자치도', '제주시', '애월읍', '애월리', '우성아파트', '제주특별자치도 제주시 애월읍 애월리 우성아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (122, '672-462', '제주특별자치도', '제주시', '애월읍', '애월리', '한신빌딩', '제주특별자치도 제주시 애월읍 애월리 한신빌딩');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (123, '672-084', '제주특별자치도', '제주시', '애월읍', '곽지리', '푸르지오', '제주특별자치도 제주시 애월읍 곽지리 푸르지오');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (124, '672-256', '제주특별자치도', '제주시', '애월읍', '곽지리', '우성아파트', '제주특별자치도 제주시 애월읍 곽지리 우성아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (125, '672-084', '제주특별자치도', '제주시', '애월읍', '하귀리', '현대아파트', '제주특별자치도 제주시 애월읍 하귀리 현대아파트');
INSERT INTO post (zip_code, z_zipcode, z_do, z_si, z_dong, z_li, z_bilding, z_addr) VALUES (126, '672-695', '제주특별자치도', '제주시', '애월읍', '하귀리', '삼성래미안', '제주특별자치도 제주시 애월읍 하귀리 삼성래미안');
COMMIT;
