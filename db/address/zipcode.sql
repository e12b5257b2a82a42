/*
  Road-name address database (data/sZipCode.idb, table zipcode): the table the postal-code lookup
  reads, and a small set of made-up rows covering every search field. A shop replaces this file
  with the full road-name address data of the postal service.
*/

CREATE TABLE zipcode (
  zcode  CHAR(7),
  sido   VARCHAR(14),
  gu     VARCHAR(18),
  doro   VARCHAR(22),
  dong   VARCHAR(12),
  li     VARCHAR(12)
);
CREATE INDEX zipcode_doro ON zipcode (doro);

INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('54485', '서울특별시', '강남구', '테헤란로', '역삼동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('45695', '서울특별시', '강남구', '테헤란로', '삼성동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('12844', '서울특별시', '강남구', '테헤란로', '대치동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('07753', '서울특별시', '강남구', '테헤란로', '논현동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('39115', '서울특별시', '강남구', '봉은사로', '역삼동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('38434', '서울특별시', '강남구', '봉은사로', '삼성동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('42871', '서울특별시', '강남구', '봉은사로', '대치동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('13312', '서울특별시', '강남구', '봉은사로', '논현동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('25405', '서울특별시', '강남구', '선릉로', '역삼동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('07385', '서울특별시', '강남구', '선릉로', '삼성동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('36896', '서울특별시', '강남구', '선릉로', '대치동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('47668', '서울특별시', '강남구', '선릉로', '논현동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('05114', '서울특별시', '강남구', '논현로', '역삼동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('37986', '서울특별시', '강남구', '논현로', '삼성동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('04906', '서울특별시', '강남구', '논현로', '대치동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('41567', '서울특별시', '강남구', '논현로', '논현동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('58353', '서울특별시', '종로구', '세종대로', '사직동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('23510', '서울특별시', '종로구', '세종대로', '청운동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('48804', '서울특별시', '종로구', '세종대로', '혜화동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('30414', '서울특별시', '종로구', '사직로', '사직동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('19870', '서울특별시', '종로구', '사직로', '청운동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('40908', '서울특별시', '종로구', '사직로', '혜화동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('05797', '서울특별시', '종로구', '창경궁로', '사직동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('08737', '서울특별시', '종로구', '창경궁로', '청운동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('34550', '서울특별시', '종로구', '창경궁로', '혜화동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('32070', '서울특별시', '마포구', '양화로', '서교동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('46681', '서울특별시', '마포구', '양화로', '합정동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('44525', '서울특별시', '마포구', '양화로', '공덕동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('05259', '서울특별시', '마포구', '월드컵로', '서교동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('04976', '서울특별시', '마포구', '월드컵로', '합정동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('48917', '서울특별시', '마포구', '월드컵로', '공덕동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('46972', '서울특별시', '마포구', '마포대로', '서교동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('21290', '서울특별시', '마포구', '마포대로', '합정동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('43410', '서울특별시', '마포구', '마포대로', '공덕동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('06280', '부산광역시', '해운대구', '해운대로', '우동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('11902', '부산광역시', '해운대구', '해운대로', '중동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('30437', '부산광역시', '해운대구', '해운대로', '좌동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('27322', '부산광역시', '해운대구', '센텀중앙로', '우동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('37008', '부산광역시', '해운대구', '센텀중앙로', '중동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('19208', '부산광역시', '해운대구', '센텀중앙로', '좌동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('58893', '부산광역시', '해운대구', '달맞이길', '우동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('09973', '부산광역시', '해운대구', '달맞이길', '중동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('54692', '부산광역시', '해운대구', '달맞이길', '좌동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('12950', '부산광역시', '중구', '중앙대로', '남포동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('18219', '부산광역시', '중구', '중앙대로', '광복동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('19476', '부산광역시', '중구', '광복로', '남포동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('01268', '부산광역시', '중구', '광복로', '광복동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('27147', '대구광역시', '수성구', '달구벌대로', '범어동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('26829', '대구광역시', '수성구', '달구벌대로', '만촌동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('07785', '대구광역시', '수성구', '동대구로', '범어동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('32557', '대구광역시', '수성구', '동대구로', '만촌동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('10735', '인천광역시', '연수구', '컨벤시아대로', '송도동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('42576', '인천광역시', '연수구', '컨벤시아대로', '연수동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('17531', '인천광역시', '연수구', '인천타워대로', '송도동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('63617', '인천광역시', '연수구', '인천타워대로', '연수동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('14448', '광주광역시', '서구', '상무중앙로', '치평동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('63323', '광주광역시', '서구', '상무중앙로', '농성동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('63391', '광주광역시', '서구', '죽봉대로', '치평동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('35619', '광주광역시', '서구', '죽봉대로', '농성동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('53827', '대전광역시', '유성구', '대학로', '봉명동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('16688', '대전광역시', '유성구', '대학로', '궁동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('54630', '대전광역시', '유성구', '유성대로', '봉명동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('27259', '대전광역시', '유성구', '유성대로', '궁동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('63586', '경기도', '성남시 분당구', '불정로', '정자동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('24896', '경기도', '성남시 분당구', '불정로', '서현동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('06278', '경기도', '성남시 분당구', '황새울로', '정자동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('15448', '경기도', '성남시 분당구', '황새울로', '서현동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('06685', '경기도', '양평군', '양평로', '양평읍', '양근리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('53482', '경기도', '양평군', '양평로', '양평읍', '오빈리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('63007', '경기도', '양평군', '양평로', '양평읍', '창대리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('48305', '경기도', '양평군', '양평로', '용문면', '다문리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('26941', '경기도', '양평군', '양평로', '용문면', '광탄리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('31353', '경기도', '양평군', '용문로', '양평읍', '양근리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('27305', '경기도', '양평군', '용문로', '양평읍', '오빈리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('49716', '경기도', '양평군', '용문로', '양평읍', '창대리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('63049', '경기도', '양평군', '용문로', '용문면', '다문리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('06565', '경기도', '양평군', '용문로', '용문면', '광탄리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('48603', '강원도', '홍천군', '홍천로', '화촌면', '구성포리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('43577', '강원도', '홍천군', '홍천로', '화촌면', '송정리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('07735', '강원도', '홍천군', '홍천로', '홍천읍', '희망리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('35510', '강원도', '홍천군', '홍천로', '홍천읍', '연봉리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('50118', '강원도', '홍천군', '화촌로', '화촌면', '구성포리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('62186', '강원도', '홍천군', '화촌로', '화촌면', '송정리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('10125', '강원도', '홍천군', '화촌로', '홍천읍', '희망리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('29430', '강원도', '홍천군', '화촌로', '홍천읍', '연봉리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('36674', '충청북도', '청주시 상당구', '상당로', '북문로1가', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('28460', '충청북도', '청주시 상당구', '상당로', '용암동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('55669', '충청북도', '청주시 상당구', '용암로', '북문로1가', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('09590', '충청북도', '청주시 상당구', '용암로', '용암동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('51889', '전라남도', '순천시', '팔마로', '조례동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('13000', '전라남도', '순천시', '팔마로', '연향동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('40882', '전라남도', '순천시', '연향번영길', '조례동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('01257', '전라남도', '순천시', '연향번영길', '연향동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('03765', '경상북도', '경주시', '첨성로', '황남동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('51610', '경상북도', '경주시', '첨성로', '보문동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('07405', '경상북도', '경주시', '보문로', '황남동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('34273', '경상북도', '경주시', '보문로', '보문동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('62746', '경상남도', '창원시 의창구', '창원대로', '팔용동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('61804', '경상남도', '창원시 의창구', '창원대로', '용호동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('18012', '경상남도', '창원시 의창구', '용지로', '팔용동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('61475', '경상남도', '창원시 의창구', '용지로', '용호동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('52376', '제주특별자치도', '제주시', '중앙로', '이도이동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('09018', '제주특별자치도', '제주시', '중앙로', '애월읍', '애월리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('59787', '제주특별자치도', '제주시', '중앙로', '애월읍', '곽지리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('51917', '제주특별자치도', '제주시', '중앙로', '애월읍', '하귀리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('11121', '제주특별자치도', '제주시', '애월해안로', '이도이동', '');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('62571', '제주특별자치도', '제주시', '애월해안로', '애월읍', '애월리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('47931', '제주특별자치도', '제주시', '애월해안로', '애월읍', '곽지리');
INSERT INTO zipcode (zcode, sido, gu, doro, dong, li) VALUES ('43169', '제주특별자치도', '제주시', '애월해안로', '애월읍', '하귀리');
COMMIT;
