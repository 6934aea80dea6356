#!/usr/bin/env python3
"""Writes the reader fixtures of tests/data/{cnab240,txt,ofx}.

Each file shows one case of the readers; the tests state what it must give.
Run from anywhere: python3 tests/data/make_reader_fixtures.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def put(line, pos, text):
    """Writes text at 1-based position pos of a list of characters."""
    for k, ch in enumerate(text):
        line[pos - 1 + k] = ch


def record(width, fields):
    line = [' '] * width
    for pos, text in fields:
        put(line, pos, text)
    return ''.join(line)


def write(rel, lines, eol='\r\n', final_eol=True, encoding='cp1252'):
    data = eol.join(lines) + (eol if final_eol else '')
    with open(os.path.join(HERE, rel), 'wb') as f:
        f.write(data.encode(encoding))


# ---------------------------------------------------------------- CNAB-240

def cnab_header(bank='237'):
    return record(240, [(1, bank), (4, '0000'), (8, '0')])


def cnab_lot_header(balance_cents, sign, bank='237', lot='0001'):
    return record(240, [(1, bank), (4, lot), (8, '1'), (151, '%018d' % balance_cents),
                        (169, sign)])


def cnab_lot_trailer(debits, credits, bank='237', lot='0001'):
    return record(240, [(1, bank), (4, lot), (8, '5'), (177, '%018d' % debits),
                        (195, '%018d' % credits)])


def cnab_trailer(bank='237'):
    return record(240, [(1, bank), (4, '9999'), (8, '9')])


def cnab_detail(date, cents, kind, history177='', doc202='', doc212='', bank='237',
                agency='01234', agency_digit='5', account='000000012345', account_digit='6',
                lot='0001', amount=None):
    """date as ddmmyyyy; history177 fills (177, 25); doc202 fills (202, 10) and
    doc212 (212, 10); the generic reader reads (181, 21) and (202, 39)."""
    fields = [(1, bank), (4, lot), (8, '3'), (14, 'E'), (53, agency), (58, agency_digit),
              (59, account), (71, account_digit), (143, date),
              (151, amount if amount is not None else '%018d' % cents), (169, kind),
              (177, history177.ljust(25)[:25]), (202, doc202.ljust(10)[:10]),
              (212, doc212.ljust(10)[:10])]
    return record(240, fields)


def basic_cnab():
    return [
        cnab_header(),
        cnab_lot_header(12345, 'D'),
        # history with blanks around and lower case; zeros before the documents
        cnab_detail('05032024', 15075, 'D', '   tarifa  bancaria', '0000000777', '0000012345'),
        # Windows-1252 accent; documents of zeros only
        cnab_detail('06032024', 200000, 'C', 'DEP crédito pix', '0000000000', '0000000000'),
        # blank agency digit
        cnab_detail('07032024', 1, 'D', 'CHEQUE COMPENSADO', '0000000042', '0000000043',
                    agency_digit=' '),
        cnab_lot_trailer(15076, 200000),
        cnab_trailer(),
    ]


def cnab_fixtures():
    write('cnab240/basico.ret', basic_cnab())
    write('cnab240/linha_em_branco_no_fim.ret', basic_cnab() + [''])
    lines = basic_cnab()
    lines[3] = lines[3][:239]
    write('cnab240/linha_curta.ret', lines)
    write('cnab240/lf_sem_quebra_final.ret', basic_cnab(), eol='\n', final_eol=False)

    write('cnab240/dois_lotes.ret', [
        cnab_header(),
        cnab_lot_header(100000, 'C', lot='0001'),
        cnab_detail('01042024', 1000, 'D', 'TARIFA', doc212='0000000001', lot='0001'),
        cnab_lot_trailer(1000, 0, lot='0001'),
        cnab_lot_header(99000, 'D', lot='0002'),
        cnab_detail('02042024', 2500, 'C', 'DEPOSITO', doc212='0000000002', lot='0002'),
        cnab_lot_trailer(0, 2500, lot='0002'),
        cnab_trailer(),
    ])

    # Lines on 09, 10, 15, 20 and 21 May; the one on the 21st has an amount that
    # does not convert, which only matters when it is inside the period.
    write('cnab240/periodo.ret', [
        cnab_header(),
        cnab_lot_header(5000, 'C'),
        cnab_detail('09052024', 100, 'D', 'ANTES', doc212='0000000009'),
        cnab_detail('10052024', 200, 'D', 'PRIMEIRO DIA', doc212='0000000010'),
        cnab_detail('15052024', 300, 'C', 'MEIO', doc212='0000000015'),
        cnab_detail('20052024', 400, 'C', 'ULTIMO DIA', doc212='0000000020'),
        cnab_detail('21052024', 0, 'C', 'DEPOIS', doc212='0000000021', amount='00000000000000ABCD'),
        cnab_lot_trailer(300, 700),
        cnab_trailer(),
    ])

    write('cnab240/valor_invalido.ret', [
        cnab_header(),
        cnab_lot_header(0, 'C'),
        cnab_detail('01062024', 100, 'D', 'OK'),
        cnab_detail('02062024', 0, 'D', 'RUIM', amount='000000000000012A45'),
        cnab_lot_trailer(0, 0),
        cnab_trailer(),
    ])
    write('cnab240/data_invalida.ret', [
        cnab_header(),
        cnab_lot_header(0, 'C'),
        cnab_detail('31042024', 100, 'D', 'ABRIL NAO TEM 31'),
        cnab_lot_trailer(0, 0),
        cnab_trailer(),
    ])
    header = list(cnab_lot_header(0, 'C'))
    put(header, 151, ' ' * 18)
    write('cnab240/saldo_em_branco.ret', [
        cnab_header(), ''.join(header),
        cnab_detail('01062024', 100, 'D', 'X'), cnab_lot_trailer(0, 0), cnab_trailer()])
    write('cnab240/outro_banco.ret', [
        cnab_header('001'), cnab_lot_header(0, 'C', bank='001'),
        cnab_detail('03062024', 990, 'C', 'CREDITO', doc212='0000000005', bank='001'),
        cnab_lot_trailer(0, 990, bank='001'), cnab_trailer('001')])


# ---------------------------------------------------------------- TXT

def txt_balance(cents, sign):
    return record(200, [(1, '1'), (87, '%018d' % cents), (105, sign)])


def txt_movement(ddmmyy, cents, category, history, doc75='000000', doc195='000000',
                 agency='123', agency_digit='4', account='0000000000000056789',
                 account_digit='0', bank='341', amount=None):
    return record(200, [(1, '2'), (18, agency), (21, agency_digit), (22, account),
                        (41, account_digit), (43, category), (50, history.ljust(25)[:25]),
                        (75, doc75), (81, ddmmyy),
                        (87, amount if amount is not None else '%018d' % cents),
                        (192, bank), (195, doc195)])


def txt_fixtures():
    basic = [
        record(200, [(1, '0'), (2, 'CABECALHO')]),
        txt_balance(98765, 'D'),
        txt_movement('010324', 1999, '199', 'Tarifa Mensal', doc75='001234'),
        txt_movement('020324', 2000, '200', '  Deposito em Dinheiro  ', doc75='000000',
                     doc195='004567'),
        txt_movement('030399', 50, '105', 'Juros', doc75='000000', doc195='000000'),
        record(200, [(1, '9'), (2, 'RODAPE')]),
    ]
    write('txt/basico.txt', basic)
    write('txt/linha_em_branco_no_fim.txt', basic + [''])
    write('txt/periodo.txt', [
        txt_balance(0, 'C'),
        txt_movement('090524', 100, '100', 'ANTES'),
        txt_movement('100524', 200, '201', 'PRIMEIRO'),
        txt_movement('200524', 300, '100', 'ULTIMO'),
        txt_movement('210524', 400, '300', 'DEPOIS'),
    ])
    write('txt/categoria_invalida.txt', [
        txt_balance(0, 'C'),
        txt_movement('010624', 100, '1A9', 'X'),
    ])
    write('txt/data_invalida.txt', [
        txt_balance(0, 'C'),
        txt_movement('290223', 100, '200', 'NAO BISSEXTO'),
    ])


# ---------------------------------------------------------------- OFX

SGML_HEADER = """OFXHEADER:100
DATA:OFXSGML
VERSION:102
SECURITY:NONE
ENCODING:USASCII
CHARSET:1252
COMPRESSION:NONE
OLDFILEUID:NONE
NEWFILEUID:NONE
"""


def ofx(bank_line, acct, transactions, header=SGML_HEADER):
    body = [header, '<OFX>', '<BANKMSGSRSV1>', '<STMTTRNRS>', '<STMTRS>', '<CURDEF>BRL',
            '<BANKACCTFROM>']
    if bank_line is not None:
        body.append(bank_line)
    body += [acct, '<ACCTTYPE>CHECKING', '</BANKACCTFROM>', '<BANKTRANLIST>',
             '<DTSTART>20240301', '<DTEND>20240331']
    for t in transactions:
        body.append('<STMTTRN>')
        body += t
        body.append('</STMTTRN>')
    body += ['</BANKTRANLIST>', '<LEDGERBAL>', '<BALAMT>0.00', '<DTASOF>20240331',
             '</LEDGERBAL>', '</STMTRS>', '</STMTTRNRS>', '</BANKMSGSRSV1>', '</OFX>']
    return body


def ofx_fixtures():
    write('ofx/sgml_basico.ofx', ofx('<BANKID>341', '<ACCTID>12345-6', [
        ['<TRNTYPE>DEBIT', '<DTPOSTED>20240305120000[-3:BRT]', '<TRNAMT>-50.00',
         '<FITID>F001', '<CHECKNUM>000123', '<MEMO>tarifa pacote'],
        ['<TRNTYPE>CREDIT', '<DTPOSTED>20240306', '<TRNAMT>100,25', '<FITID>F002',
         '<MEMO>  Deposito  '],
        ['<TRNTYPE>XFER', '<DTPOSTED>20240307', '<TRNAMT>-50', '<FITID>F003',
         '<MEMO>TRANSF ENVIADA'],
        ['<TRNTYPE>XFER', '<DTPOSTED>20240307', '<TRNAMT>50.00', '<FITID>F004',
         '<MEMO>TRANSF RECEBIDA'],
        ['<TRNTYPE>CHECK', '<DTPOSTED>20240308', '<TRNAMT>30.00', '<FITID>F005',
         '<CHECKNUM>777', '<MEMO>CHEQUE'],
        ['<TRNTYPE>OTHER', '<DTPOSTED>20240309', '<TRNAMT>0.00', '<FITID>F006',
         '<REFNUM>R6', '<MEMO>ZERO'],
    ]), eol='\n')

    write('ofx/dtuser_depois.ofx', ofx('<BANKID>341', '<ACCTID>12345-6', [
        ['<TRNTYPE>DEBIT', '<DTPOSTED>20240305', '<DTUSER>20240304', '<TRNAMT>-12.34',
         '<FITID>U1', '<MEMO>COM DTUSER'],
    ]))
    write('ofx/dtuser_antes.ofx', ofx('<BANKID>341', '<ACCTID>12345-6', [
        ['<TRNTYPE>DEBIT', '<DTUSER>20240304', '<DTPOSTED>20240305', '<TRNAMT>-12.34',
         '<FITID>U1', '<MEMO>COM DTUSER'],
    ]))
    closed = [
        ['<TRNTYPE>DEBIT</TRNTYPE>', '<DTPOSTED>20240310</DTPOSTED>',
         '<TRNAMT>-7.50</TRNAMT>', '<FITID> -12-34- </FITID>', '<MEMO> Pagamento </MEMO>'],
        ['<TRNTYPE>CREDIT</TRNTYPE>', '<DTPOSTED>20240311</DTPOSTED>',
         '<TRNAMT>8.00</TRNAMT>', '<FITID>  AB-1  </FITID>', '<MEMO>Credito</MEMO>'],
    ]
    write('ofx/tags_fechados_sem_bankid.ofx', ofx(None, '<ACCTID>98765/4321</ACCTID>', closed))
    write('ofx/memo_posicao_final.ofx', ofx('<BANKID>33', '<ACCTID>555', [
        ['<TRNTYPE>DEBIT', '<DTPOSTED>20240312', '<TRNAMT>-1.00', '<FITID>M1',
         '<MEMO>COMPRA CARTAO      LOJA X>2'],
    ]))
    utf_header = SGML_HEADER.replace('ENCODING:USASCII', 'ENCODING:UTF-8')
    credit = ['<TRNTYPE>CREDIT', '<DTPOSTED>20240313', '<TRNAMT>10.00', '<FITID>B1',
              '<MEMO>TRANSFERÊNCIA RECEBIDA</MEMO>']
    # any order is read for bank 21 only
    write('ofx/banco21_utf8.ofx', ofx('<BANKID>21', '<ACCTID>4444-1', [
        credit,
        ['<MEMO>SAÍDA</MEMO>', '<FITID>B2', '<TRNAMT>-2.00', '<DTPOSTED>20240314',
         '<TRNTYPE>DEBIT'],
    ], header=utf_header), encoding='utf-8')
    write('ofx/banco33_utf8.ofx', ofx('<BANKID>33', '<ACCTID>4444-1', [
        credit,
        ['<TRNTYPE>DEBIT', '<DTPOSTED>20240314', '<TRNAMT>-2.00', '<FITID>B2',
         '<MEMO>SAÍDA</MEMO>'],
    ], header=utf_header), encoding='utf-8')
    acct = '<ACCTID>12345-6'
    write('ofx/sem_tag_ofx.ofx', [l for l in ofx('<BANKID>341', acct, [
        ['<TRNTYPE>DEBIT', '<DTPOSTED>20240305', '<TRNAMT>-1.00', '<FITID>X', '<MEMO>X'],
    ]) if l not in ('<OFX>', '</OFX>')])
    truncated = ofx('<BANKID>341', acct, [
        ['<TRNTYPE>DEBIT', '<DTPOSTED>20240305', '<TRNAMT>-1.00', '<FITID>X', '<MEMO>X'],
    ])
    cut = truncated.index('<STMTTRN>') + 4
    write('ofx/transacao_cortada.ofx', truncated[:cut])
    write('ofx/valor_com_milhar.ofx', ofx('<BANKID>341', acct, [
        ['<TRNTYPE>CREDIT', '<DTPOSTED>20240305', '<TRNAMT>1.234,56', '<FITID>X',
         '<MEMO>X'],
    ]))
    write('ofx/data_invalida.ofx', ofx('<BANKID>341', acct, [
        ['<TRNTYPE>CREDIT', '<DTPOSTED>20241301', '<TRNAMT>1.00', '<FITID>X', '<MEMO>X'],
    ]))
    write('ofx/especie_desconhecida.ofx', ofx('<BANKID>341', acct, [
        ['<TRNTYPE>DEBIT', '<DTPOSTED>20240305', '<TRNAMT>-1.00', '<FITID>X', '<MEMO>X'],
        ['<TRNTYPE>POS', '<DTPOSTED>20240306', '<TRNAMT>-1.00', '<FITID>Y', '<MEMO>Y'],
    ]))
    write('ofx/conta_nao_numerica.ofx', ofx('<BANKID>1', '<ACCTID>1452687~7', [
        ['<TRNTYPE>DEBIT', '<DTPOSTED>20240305', '<TRNAMT>-1.00', '<FITID>X', '<MEMO>X'],
    ]))
    bom_body = ofx('<BANKID>341', acct, [
        ['<TRNTYPE>CREDIT', '<DTPOSTED>20240305', '<TRNAMT>3.00', '<FITID>X',
         '<MEMO>Crédito ação'],
    ])
    with open(os.path.join(HERE, 'ofx/bom_utf8.ofx'), 'wb') as f:
        f.write(b'\xef\xbb\xbf' + '\r\n'.join(bom_body).encode('utf-8'))
    with open(os.path.join(HERE, 'ofx/bom_utf16le.ofx'), 'wb') as f:
        f.write(b'\xff\xfe' + '\r\n'.join(bom_body).encode('utf-16-le'))


# The same statement in every line shape banks write: one tag a line, two tags
# a line, the body on one line; SGML (leaves left open) and XML. All of them
# must stage the same rows.
SHAPE_TRANSACTIONS = [
    ['<TRNTYPE>DEBIT', '<DTPOSTED>20240305120000[-3:BRT]', '<DTUSER>20240304',
     '<TRNAMT>-50.00', '<FITID>-2024-0305-1</FITID>', '<MEMO>tarifa pacote'],
    ['<TRNTYPE>CREDIT', '<DTPOSTED>20240306', '<TRNAMT>100,25', '<FITID>F002',
     '<REFNUM>R2', '<NAME>FULANO', '<MEMO>Deposito'],
    ['<TRNTYPE>XFER', '<DTPOSTED>20240307', '<TRNAMT>-50', '<FITID>F003',
     '<PAYEEID>99', '<MEMO>TRANSF ENVIADA'],
    ['<TRNTYPE>CHECK', '<DTPOSTED>20240308', '<TRNAMT>30.00', '<FITID>F005',
     '<CHECKNUM>777', '<MEMO>CHEQUE'],
]

XML_HEADER = ['<?xml version="1.0" encoding="UTF-8" standalone="no"?>',
              '<?OFX OFXHEADER="200" VERSION="211" SECURITY="NONE" OLDFILEUID="NONE" '
              'NEWFILEUID="NONE"?>']


def xml_closed(lines):
    """Closes every leaf left open: '<TAG>value' becomes '<TAG>value</TAG>'."""
    out = []
    for line in lines:
        if line.startswith('<') and not line.startswith('</') and '</' not in line:
            tag, _, value = line[1:].partition('>')
            if value:
                line = '<%s>%s</%s>' % (tag, value, tag)
        out.append(line)
    return out


def shape_fixtures():
    sgml = ofx('<BANKID>341', '<ACCTID>12345-6', SHAPE_TRANSACTIONS)
    header, body = sgml[0], sgml[1:]
    write('ofx/forma_uma_tag_por_linha.ofx', sgml)
    pairs = [''.join(body[k:k + 2]) for k in range(0, len(body), 2)]
    write('ofx/forma_duas_tags_por_linha.ofx', [header] + pairs)
    write('ofx/forma_uma_linha_sgml.ofx', [header, ''.join(body)], final_eol=False)
    xml_body = xml_closed(body)
    write('ofx/forma_xml_uma_tag_por_linha.ofx', XML_HEADER + xml_body, eol='\n')
    write('ofx/forma_uma_linha_xml.ofx', [XML_HEADER[0], XML_HEADER[1] + ''.join(xml_body)],
          eol='\n')
    # bank 21 reads its transactions in any order and skips the balance lines
    bank21 = ofx('<BANKID>21', '<ACCTID>4444-1', [
        ['<TRNTYPE>CREDIT', '<DTPOSTED>20240313', '<TRNAMT>10.00', '<FITID>B1',
         '<MEMO>TRANSFERÊNCIA RECEBIDA</MEMO>'],
        ['<MEMO>SAÍDA</MEMO>', '<FITID>B2', '<TRNAMT>-2.00', '<DTPOSTED>20240314',
         '<TRNTYPE>DEBIT'],
    ], header=SGML_HEADER.replace('ENCODING:USASCII', 'ENCODING:UTF-8'))
    write('ofx/forma_banco21_uma_linha.ofx', [bank21[0], ''.join(bank21[1:])],
          encoding='utf-8')
    # only the transaction's first two tags share a line
    credit = ofx('<BANKID>341', '<ACCTID>12345-6', [
        ['<TRNTYPE>CREDIT', '<DTPOSTED>20240306', '<TRNAMT>100.25', '<FITID>F002',
         '<MEMO>PIX RECEBIDO'],
    ])
    k = credit.index('<STMTTRN>')
    write('ofx/stmttrn_trntype_mesma_linha.ofx',
          credit[:k] + [credit[k] + credit[k + 1]] + credit[k + 2:])


if __name__ == '__main__':
    cnab_fixtures()
    txt_fixtures()
    ofx_fixtures()
    shape_fixtures()
