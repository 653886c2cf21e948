#!/usr/bin/env python3
"""Writes the validation page of the help (data/prm.hlp) and its table in README.md: documented
machines computed by prm-cli over the default formula file, with the minimum feature size and the
logic depth each one needs, against their published figures.

    python3 scripts/validation.py [--cli build/bin/prm-cli]          # rewrite both files
    python3 scripts/validation.py [--cli build/bin/prm-cli] --check  # exit 1 if they differ

Only the text between the markers is rewritten. A machine that needs another value of a key than
the shipped file gives is computed over a copy of the file with that formula replaced.
"""

import argparse
import difflib
import json
import math
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HELP = os.path.join(ROOT, 'data', 'prm.hlp')
README = os.path.join(ROOT, 'README.md')
FORMULAS = os.path.join(ROOT, 'data', 'prm.ini')
HELP_BEGIN = '<!-- validation: begin (scripts/validation.py writes this section) -->'
HELP_END = '<!-- validation: end -->'
README_BEGIN = '<!-- validation: begin (scripts/validation.py writes this table) -->'
README_END = '<!-- validation: end -->'

# The logic depth H[0] a teacher sets for a kind of machine; the help explains the rule and its basis.
KINDS = {
    'cpu': (40, 'однокристальный КМОП-процессор, микропрограммный или с конвейером не длиннее 6 ступеней',
            'single-chip CMOS processor, microcoded or pipelined in up to 6 stages'),
    'superpipelined': (9, 'однокристальный КМОП-процессор с конвейером из 7 и более ступеней (суперконвейерный)',
                       'single-chip CMOS processor pipelined in 7 stages or more'),
    'vector': (10, 'векторная суперЭВМ на БИС ЭСЛ (сотни и тысячи ЛЭ на кристалле)',
               'vector supercomputer of ECL LSI chips'),
    'mainframe': (30, 'универсальная ЭВМ (совместимая с IBM 370, VAX) на БИС ЭСЛ',
                  'general-purpose mainframe (IBM 370 compatible, VAX) of ECL LSI chips'),
    'ssi': (5, 'ЭВМ на ЭСЛ малой степени интеграции (единицы и десятки ЛЭ в корпусе) на платах',
            'ECL small-scale packages on boards'),
}

DEVICES = {1: 'СБИС', 2: 'МКМ', 3: 'ФБ МПП'}
TECHNOLOGIES = {1: 'ТТЛ', 2: 'ЭСЛ', 3: 'КМОП'}

# What the model is held to: the chip side of a single-chip processor within 15 %, the clock within a
# factor of 1.5. A machine names the figures it stays outside of ("outside"), and its notes say why;
# the script refuses a page whose marks are not true.
GOAL = {'side': (0.85, 1.15), 'clock': (1 / 1.5, 1.5)}

# Published figures. Gates (ЛЭ) of a chip: a bit of on-chip cache (six transistors) counts as one
# gate, the other transistors as one gate per four (a 2-input CMOS NAND); so ЛЭ = (T - 6 B)/4 + B.
# Counting cache transistors by four makes cache-heavy dies some 15 to 20 % too wide; one gate per
# bit brings the 80486, ARM3, SuperSPARC, PowerPC 601 and Alpha 21164 within 8 %. For a module or a
# board level 3 is one chip and M4 the number of chips. "published" lists (what, the figure, its
# text). The clock compared is that of the first version at the feature size given (later speed
# grades of one design ran up to twice as fast). "≈" marks an estimate, not a source's figure.
MACHINES = [
    # IEEE Micro 1984 paper on the 68020 (MacGregor, Mothersole, Moyer): 9.22 mm die, 16 MHz worst
    # case, 1 to 1.5 W, 103 000 of 190 000 transistor sites implemented; 2.25 um HCMOS (Hilf and
    # Nausch, M68000 Familie, 1988). The 256-byte instruction cache is left in the count.
    dict(name='Motorola 68020', year=1984, kind='cpu', device=1, technology=3, m=(10, 26, 10, 10),
         mlr='2,25', inputs='≈26 000 ЛЭ (103 000 транзисторов / 4); конвейер выборки из 3 ступеней, микропрограммный',
         published=[('side', 9.22, 'кристалл 9,22 мм'), ('clock', 16, '16 МГц (наихудший случай)'),
                    ('power', 1.5, '1…1,5 Вт')],
         notes='ПЛМ микропрограмм и регистры посчитаны как логика. Задержка ЛЭ 68020 «с нагрузкой» — 5 нс, у '
               'файла — 1 нс без нагрузки связями. Выводов файл дает 512 (предел правила Рента в файле), у '
               'корпусов микропроцессоров тех лет их было 100…150.'),
    # Transistor-count tables: 275 000 transistors, 1.5 um, 104 mm^2; 16 MHz at introduction.
    dict(name='Intel 80386', year=1985, kind='cpu', device=1, technology=3, m=(10, 35, 10, 20),
         mlr='1,5', inputs='≈70 000 ЛЭ (275 000 транзисторов / 4, оценка сверху); микропрограммный',
         published=[('side', 10.2, 'кристалл 104 мм² (сторона ≈10,2 мм)'),
                    ('clock', 16, '16 МГц при выпуске')],
         notes='Позже, на норме 1 мкм, — до 33 МГц. ПЛМ и ПЗУ микропрограмм посчитаны по транзисторам, '
               'поэтому кристалл и мощность — оценки сверху.'),
    # Encyclopedia article on the R2000: 110 000 transistors, 2.0 um, two metal layers, 80 mm^2,
    # 8.3 to 16.7 MHz; five-stage pipeline, no on-chip cache.
    dict(name='MIPS R2000', year=1986, kind='cpu', device=1, technology=3, m=(10, 25, 11, 10),
         mlr='2', inputs='≈27 500 ЛЭ (110 000 транзисторов / 4); конвейер из 5 ступеней',
         published=[('side', 8.9, 'кристалл 80 мм² (сторона ≈8,9 мм)'),
                    ('clock', 16.7, '8,3…16,7 МГц (сравнение — с верхней)'),
                    ('metal', 2, '2 слоя металла')],
         notes='Слои металла файл не считает; оценка — 2 × (шаг металла 3·МЛР) / aтрxкэ, где aтрxкэ — шаг, '
               'при котором все трассы x помещаются в одном слое (таблица 6).'),
    # Transistor-count tables: ARM2, 27 000 transistors, 2 um, 30.25 mm^2; encyclopedia article on
    # the ARM2: 8 MHz at introduction (Acorn Archimedes, 1987), later parts 10 to 12 MHz; three-stage
    # pipeline, clocked in step with its dynamic memory.
    dict(name='ARM2', year=1986, kind='cpu', device=1, technology=3, m=(10, 27, 5, 5), outside=('clock',),
         mlr='2', inputs='≈6 750 ЛЭ (27 000 транзисторов / 4); конвейер из 3 ступеней; кэша нет',
         published=[('side', 5.5, 'кристалл 30,25 мм² (сторона 5,5 мм)'), ('clock', 8, '8 МГц при выпуске')],
         notes='Вне цели по частоте: такт ARM2 задавала не его логика, а динамическая память, с которой он '
               'работал синхронно (позже те же кристаллы шли на 10…12 МГц). Кристалл мал и ограничен '
               'площадками: сторона файла — матрица из 512 площадок.'),
    # Transistor-count tables: ARM3, 310 000 transistors, 1.5 um, 87 mm^2; 4 KB cache; 25 MHz at
    # introduction (1989).
    dict(name='ARM3', year=1989, kind='cpu', device=1, technology=3, m=(10, 47, 10, 13),
         mlr='1,5', chip=(310000, 4), inputs='конвейер из 3 ступеней',
         published=[('side', 9.33, 'кристалл 87 мм² (сторона ≈9,33 мм)'), ('clock', 25, '25 МГц при выпуске')],
         notes='Без отдельного счета кэша (310 000 транзисторов / 4) кристалл вышел бы на 17 % шире: '
               'ячейки памяти плотнее логики.'),
    # Encyclopedia article on the R3000 (1988): 115 000 transistors, 1.2 um, two metal layers, die
    # about 75 000 square mils (48 mm^2; another revision of the article: 56 mm^2), 20, 25 and 33 MHz;
    # five-stage pipeline; caches off the chip.
    dict(name='MIPS R3000', year=1988, kind='cpu', device=1, technology=3, m=(10, 25, 5, 23), outside=('side',),
         mlr='1,2', inputs='≈28 750 ЛЭ (115 000 транзисторов / 4); конвейер из 5 ступеней; кэш вне кристалла',
         published=[('side', 6.93, 'кристалл 48 мм² (сторона ≈6,93 мм; по другим данным 56 мм²)'),
                    ('clock', 25, '20…33 МГц (сравнение — с 25)')],
         notes='Вне цели по размеру кристалла: R3000 — R2000 на норме 1,2 мкм, его логика заняла бы около '
               '29 мм², но кристалл задан кольцом контактных площадок по периметру (проволочная разварка, '
               'около 150 выводов), а файл ставит площадки матрицей: 512 площадок с шагом 0,25 мм дают '
               'сторону 5,66 мм.'),
    # Transistor-count tables: 80486, 1 180 000 transistors, 1 um, 160 to 173 mm^2 in different
    # tables (81 mm^2 is a later shrink); 8 KB cache; 25 MHz at introduction (1989), 33 MHz in 1990;
    # five-stage pipeline.
    dict(name='Intel 80486', year=1989, kind='cpu', device=1, technology=3, m=(10, 50, 10, 52),
         mlr='1', chip=(1180000, 8), inputs='конвейер из 5 ступеней',
         published=[('side', 13.15, 'кристалл 173 мм² (сторона ≈13,15 мм; в таблицах 160…173 мм²)'),
                    ('clock', 25, '25 МГц при выпуске')],
         notes='Через год — 33 МГц на той же норме: отношение 0,97.'),
    # IEEE Spectrum, April 1989 ("Intel's secret is out"): the i860, over 1 000 000 transistors, the
    # same 1 um CMOS and about the same area as the 80486; 4 KB instruction and 8 KB data caches;
    # 33 MHz parts at introduction (25 to 40 MHz over its life).
    dict(name='Intel i860', year=1989, kind='cpu', device=1, technology=3, m=(10, 40, 10, 50),
         mlr='1', chip=(1000000, 12), inputs='конвейер из 4 ступеней',
         published=[('clock', 33.3, '33 МГц (выпускался на 25…40 МГц)')],
         notes='Размер кристалла в источнике не назван («около площади 80486»).'),
    # Encyclopedia article on the R4000 (1991): 1 350 000 transistors, 1.0 um, 213 mm^2, 8 KB
    # instruction and 8 KB data caches, eight-stage superpipeline, 100 MHz inside (50 MHz bus).
    dict(name='MIPS R4000', year=1991, kind='superpipelined', device=1, technology=3, m=(10, 52, 10, 52),
         mlr='1', chip=(1350000, 16), inputs='конвейер из 8 ступеней',
         published=[('side', 14.59, 'кристалл 213 мм² (сторона ≈14,6 мм)'),
                    ('clock', 100, '100 МГц внутри (50 МГц на шине)')],
         notes='Первый суперконвейерный микропроцессор: 8 ступеней вместо 5 у R3000.'),
    # Microprocessor Report and encyclopedia tables on the SuperSPARC (TI, 1992): 3 100 000
    # transistors, 0.8 um BiCMOS, 256 mm^2, 20 KB instruction and 16 KB data caches, 33 to 40 MHz at
    # introduction (60 MHz later); four-stage pipeline, each stage in two phases.
    dict(name='SuperSPARC', year=1992, kind='cpu', device=1, technology=3, m=(10, 80, 10, 78),
         mlr='0,8', chip=(3100000, 36), inputs='конвейер из 4 ступеней (по две фазы)',
         published=[('side', 16.0, 'кристалл 256 мм² (сторона 16 мм)'), ('clock', 40, '33…40 МГц при выпуске')],
         notes='БиКМОП: файл считает его КМОП. Ступени считают по тактам, а не по фазам.'),
    # Transistor-count tables and the encyclopedia article on the P5 Pentium (1993): 3 100 000
    # transistors, 0.8 um BiCMOS, 294 mm^2, 8 KB + 8 KB caches, 60 and 66 MHz; five-stage pipeline.
    dict(name='Intel Pentium', year=1993, kind='cpu', device=1, technology=3, m=(10, 84, 10, 84),
         outside=('clock',),
         mlr='0,8', chip=(3100000, 16), inputs='конвейер из 5 ступеней',
         published=[('side', 17.15, 'кристалл 294 мм² (сторона ≈17,15 мм)'), ('clock', 66.7, '60 и 66 МГц')],
         notes='Вне цели по частоте: при тех же 5 ступенях, что у 80486, такт Pentium вмещал около 23 ЛЭ '
               'файла, а не 40 — конвейер и схемы делали под частоту (БиКМОП); правило по числу ступеней '
               'этого не видит, а с H = 9 выходит в 2,1 раза быстрее.'),
    # Encyclopedia article on the PowerPC 601 (1993): 2 800 000 transistors, 0.6 um, 121 mm^2, 32 KB
    # unified cache, 50 and 66 MHz at introduction (80 MHz later); four-stage integer pipeline.
    dict(name='PowerPC 601', year=1993, kind='cpu', device=1, technology=3, m=(10, 75, 10, 76),
         mlr='0,6', chip=(2800000, 32), inputs='конвейер из 4 ступеней',
         published=[('side', 11.0, 'кристалл 121 мм² (сторона 11 мм)'), ('clock', 66.7, '50 и 66 МГц при выпуске')],
         notes='Без отдельного счета кэша кристалл вышел бы на 19 % шире.'),
    # Encyclopedia article on the Alpha 21064 and DEC's description (1992): 1 680 000 transistors,
    # 0.75 um CMOS, three metal layers, 13.9 x 16.8 mm die, 8 KB + 8 KB caches, 150 MHz at
    # introduction and 200 MHz; seven-stage integer pipeline, 431-pin package.
    dict(name='DEC Alpha 21064', year=1992, kind='superpipelined', device=1, technology=3, m=(10, 60, 10, 59),
         outside=('side',),
         mlr='0,75', chip=(1680000, 16), inputs='конвейер из 7 ступеней',
         published=[('side', 15.28, 'кристалл 13,9 × 16,8 мм (233 мм², сторона ≈15,3 мм)'),
                    ('clock', 150, '150 МГц при выпуске, затем 200')],
         notes='Вне цели по размеру кристалла: Alpha делали на предельную частоту — широкие транзисторы, '
               'драйвер тактового сигнала во всю ширину кристалла; на транзистор ушло около 250 F², а у '
               '80386 и R2000 — 170…180, как в файле. С 200 МГц отношение частот — 0,77.'),
    # Encyclopedia article on the Alpha 21164 (1995): 9 300 000 transistors, 0.5 um, 299 mm^2,
    # 8 KB + 8 KB first-level and 96 KB second-level caches on the chip, 266 and 300 MHz at
    # introduction (333 MHz later); seven-stage integer pipeline.
    dict(name='DEC Alpha 21164', year=1995, kind='superpipelined', device=1, technology=3,
         m=(10, 136, 10, 137),
         mlr='0,5', chip=(9300000, 112), inputs='конвейер из 7 ступеней',
         published=[('side', 17.29, 'кристалл 299 мм² (сторона ≈17,3 мм)'), ('clock', 266, '266 и 300 МГц при выпуске')],
         notes='С 300 МГц отношение частот — 0,67, на границе цели. Связи кристалла здесь стоят в модели '
               'почти вдвое больше его ЛЭ.'),
    # Transistor-count tables and the encyclopedia article on the Pentium Pro (1995): 5 500 000
    # transistors on the processor die, 0.5 um BiCMOS at 150 MHz (0.35 um for 166 to 200 MHz),
    # 306 mm^2, 8 KB + 8 KB caches (the second-level cache is another die in the package); a 12- to
    # 14-stage pipeline.
    dict(name='Intel Pentium Pro', year=1995, kind='superpipelined', device=1, technology=3,
         m=(10, 114, 10, 115),
         mlr='0,5', chip=(5500000, 16), inputs='конвейер из 12…14 ступеней',
         published=[('side', 17.49, 'кристалл 306 мм² (сторона ≈17,5 мм)'), ('clock', 150, '150 МГц на норме 0,5 мкм')],
         notes='Кэш второго уровня — отдельный кристалл в том же корпусе; здесь не считается.'),
    # Encyclopedia article on the Alpha 21264 (1998): 15 200 000 transistors, 0.35 um, 314 mm^2,
    # 64 KB + 64 KB caches, 500 to 600 MHz at introduction (575 MHz compared).
    dict(name='DEC Alpha 21264', year=1998, kind='superpipelined', device=1, technology=3,
         m=(10, 180, 10, 182), mlr='0,35', modeled=False,
         chip=(15200000, 128), inputs='',
         published=[('side', 17.72, 'кристалл 314 мм² (сторона ≈17,7 мм)'), ('clock', 575, '500…600 МГц')],
         notes='Файл эту машину не моделирует: у него на кристалле один слой металла толщиной по норме и '
               'ни одного повторителя, и на 0,35 мкм связи кристалла занимают больше такта 21264. У '
               'кристаллов тех лет было 4…7 слоев металла с толстыми верхними для длинных связей. '
               'Правило для H — для норм от 0,5 мкм.'),
    # IT history society pages on the NEC SX-2: 6 ns cycle, 1 000-gate CML chips of 250 ps, 36 per
    # module; substrate and sites estimated.
    dict(name='NEC SX-2', year=1983, kind='vector', device=2, technology=2, m=(10, 10, 10, 36),
         a4=16, mlr='1,5', inputs='36 кристаллов по 1000 ЛЭ; a4 ≈ 16 мм (подложка 10 см, 6 × 6 мест — оценка); '
                                  'МЛР ≈ 1,5 мкм (оценка)',
         published=[('clock', 166.7, 'такт 6 нс (167 МГц)')],
         notes='ЛЭ файла при 1,5 мкм — 0,3 нс, у SX-2 — 0,25 нс. Файл не знает носителей, в которых '
               'кристаллы стояли на подложке, и считает весь процессор одним модулем.'),
    # Computer Structures: Principles and Examples, the Cray-1 chapter: 12.5 ns, 16-pin flat packs of
    # two gates, 5-layer 6 x 8 inch boards (2 signal layers), up to 144 packages a board.
    dict(name='Cray-1', year=1976, kind='ssi', device=3, technology=2, m=(2, 1, 1, 144),
         a4=15, traces=2, hole='2,54', mlr='4',
         inputs='корпуса по 2 ЛЭ, ≈144 корпуса на плате 6 × 8 дюймов; a4 ≈ 15 мм; 2 трассы между '
                'отверстиями с шагом 2,54 мм; МЛР ≈ 4 мкм (оценки)',
         published=[('clock', 80, 'такт 12,5 нс (80 МГц)'), ('signal', 2, '5 слоев, из них 2 сигнальных')],
         notes='Каждая связь выходит из корпуса. Линии Cray-1 согласованы (нагружены резисторами), а файл '
               'считает вывод и линию емкостной нагрузкой: выход из корпуса стоит у него около 1,5 нс.'),
    # Encyclopedia article on the X-MP and the Edinburgh notes on Cray technology: 9.5 ns cycle,
    # ECL gate arrays of 16 gates, the Cray-1's construction (6 x 8 inch boards); packages a board
    # and the feature size estimated.
    dict(name='Cray X-MP', year=1982, kind='ssi', device=3, technology=2, m=(16, 1, 1, 144),
         a4=15, traces=2, hole='2,54', mlr='2,5',
         inputs='вентильные матрицы ЭСЛ по 16 ЛЭ, ≈144 корпуса на плате 6 × 8 дюймов, как у Cray-1; a4 ≈ 15 мм; '
                '2 трассы между отверстиями с шагом 2,54 мм; МЛР ≈ 2,5 мкм (оценки)',
         published=[('clock', 105.3, 'такт 9,5 нс (105 МГц)')],
         notes='Частота чувствительна к оценке нормы: при МЛР = 2 мкм — отношение 1,55, при 3 мкм — 1,16.'),
    # Edinburgh notes on Cray technology and the Cray-2 module description: the X-MP's 16-gate
    # circuits, eight boards a module, each an 8 x 12 array of packages on 4 x 8 inches, 4.1 ns.
    dict(name='Cray-2', year=1985, kind='ssi', device=3, technology=2, m=(16, 1, 1, 96), outside=('clock',),
         a4=15, traces=2, hole='2,54', mlr='2,5',
         inputs='те же матрицы по 16 ЛЭ, что у X-MP; 8 × 12 корпусов на плате 4 × 8 дюймов, a4 ≈ 15 мм; '
                'МЛР ≈ 2,5 мкм (оценка)',
         published=[('clock', 243.9, 'такт 4,1 нс (244 МГц)')],
         notes='Вне цели по частоте: на тех же схемах, что у X-MP, такт в 2,3 раза короче — за такт '
               'проходило 2…3 уровня ЛЭ, а не 5. Модуль Cray-2 — 8 плат, связанных и поперек, в '
               'охлаждающей жидкости; файл знает только плоскую плату.'),
    # Encyclopedia article on the Y-MP: 6 ns cycle; ECL gate arrays of about 2 500 gates; chips a
    # board, pitch and feature size estimated.
    dict(name='Cray Y-MP', year=1988, kind='vector', device=3, technology=2, m=(10, 10, 25, 100),
         a4=25, traces=2, hole='2,54', mlr='1,5',
         inputs='вентильные матрицы ЭСЛ по ≈2500 ЛЭ, ≈100 на плате, a4 ≈ 25 мм; МЛР ≈ 1,5 мкм (оценки)',
         published=[('clock', 166.7, 'такт 6 нс (167 МГц)')],
         notes='Число кристаллов на плате и шаг мало влияют на такт: при 50…200 кристаллах и a4 = 20…30 мм '
               'отношение 0,86…0,99.'),
    # Encyclopedia article on the NEC SX (SX-3, 1990): 2.9 ns vector cycle, LSI of 20 000 gates at
    # 70 ps, 100 LSI a multichip module; module pitch and feature size estimated.
    dict(name='NEC SX-3', year=1990, kind='vector', device=2, technology=2, m=(10, 20, 100, 100),
         a4=20, mlr='0,8',
         inputs='100 кристаллов по 20 000 ЛЭ на модуле; a4 ≈ 20 мм; МЛР ≈ 0,8 мкм (оценки)',
         published=[('clock', 344.8, 'такт 2,9 нс (345 МГц)')],
         notes='ЛЭ SX-3 — 70 пс, у файла при 0,8 мкм — 160 пс: файл связывает задержку ЛЭ ЭСЛ с нормой, '
               'а быстрые биполярные ЛЭ тех лет были быстрее. При МЛР = 0,7 мкм отношение 0,87, при 1 мкм — 0,66.'),
    # Flynn, Computer Architecture (1995), table 2.4, high-speed mainframe technology c. 1990/91:
    # ECL of about 0.7 um, 70 to 100 ps a gate (200 to 300 ps with the line); IBM ES/9000 9 ns,
    # 5 000 gates a chip, 100 chips a module; Hitachi M-880 8 ns, 12 000 gates, 12 x 12 mm dies, 41
    # chips on a 10.6 cm module; Fujitsu M-1800 7 ns, 15 000 gates, 13 x 13 mm dies, 144 chips on a
    # 52-layer 24.5 cm board. The TCM of the ES/9000 holds 121 chip sites (a teardown of one).
    dict(name='IBM ES/9000', year=1990, kind='mainframe', device=2, technology=2, m=(10, 10, 50, 100),
         a4=11, mlr='0,7',
         inputs='100 кристаллов по 5000 ЛЭ на модуле TCM (121 место), a4 ≈ 11 мм (оценка)',
         published=[('clock', 111.1, 'такт 9 нс (111 МГц)')],
         notes='Процессор — около 4 модулей; файл считает один модуль, без связей между модулями.'),
    dict(name='Hitachi M-880', year=1990, kind='mainframe', device=2, technology=2, m=(10, 12, 100, 41),
         a4=16, mlr='0,7',
         inputs='41 кристалл по 12 000 ЛЭ на модуле 10,6 см, a4 ≈ 16 мм',
         published=[('clock', 125, 'такт 8 нс (125 МГц)')],
         notes='Кристаллы ЭСЛ 12 × 12 мм, у файла — 5,7 мм: биполярный ЛЭ крупнее КМОП той же нормы, а '
               'файл считает площадь ЛЭ одинаковой для всех схемотехник.'),
    dict(name='Fujitsu M-1800', year=1990, kind='mainframe', device=3, technology=2, m=(10, 15, 100, 144),
         a4=20, traces=2, hole='1,27', mlr='0,7',
         inputs='144 кристалла по 15 000 ЛЭ на 52-слойной плате 24,5 см, a4 ≈ 20 мм; 2 трассы между '
                'отверстиями с шагом 1,27 мм (оценка)',
         published=[('clock', 142.9, 'такт 7 нс (143 МГц)')],
         notes='Процессор с кэшем — одна плата из 141 кристалла.'),
    # Digital Technical Journal vol. 2 no. 4 (1990) on the VAX 9000 and the computer history wiki:
    # 16 ns cycle, Motorola MCA3 macrocell arrays in MOSAIC III (1.75 um drawn, three metal layers),
    # 13 multichip units a CPU of 5 to 9 arrays each, about 700 000 gates a CPU; MCU pitch estimated.
    dict(name='VAX 9000', year=1989, kind='mainframe', device=2, technology=2, m=(10, 28, 28, 7),
         a4=33, mlr='1,75',
         inputs='≈7 матриц по ≈7800 ЛЭ на модуле MCU (700 000 ЛЭ на 13 модулей), a4 ≈ 33 мм (оценки)',
         published=[('clock', 62.5, 'такт 16 нс (62,5 МГц)')],
         notes='Процессор — 13 модулей на одной плате; файл считает один модуль.'),
    # IBM Journal of Research and Development 1981-82 (Case et al.; Pittler, Powers and Schnabel):
    # 26 ns, up to 118 chips of about 250 circuits (704 at most) on a 90 mm TCM of 33 layers, 1 800
    # pins (1 200 for signals), about 130 m of wiring a module.
    dict(name='IBM 3081 (модуль TCM)', english='IBM 3081 (TCM module)', year=1981, kind='mainframe', device=2,
         technology=1, m=(10, 5, 5, 118), a4=8, mlr='2,5', modeled=False,
         inputs='до 118 кристаллов по ≈250 ЛЭ; a4 ≈ 8 мм (модуль 90 мм, 11 × 11 мест)',
         published=[('clock', 1000 / 26, 'такт 26 нс (38,5 МГц)'),
                    ('pins', 1800, '1800 выводов модуля (1200 сигнальных)'),
                    ('wiring', 130, '≈130 м разводки на модуль')],
         notes='Файл эту машину не моделирует: его ТТЛ — ЛЭ серии 74LS в корпусе (10 нс), а в модулях IBM '
               'стояли свои кристаллы ТТЛ с ЛЭ во много раз быстрее. Поэтому такт выходит в несколько раз '
               'длиннее. Выводы файл ограничивает числом 512, разводку модуля (33 слоя керамики) не '
               'считает по слоям.'),
]

QUANTITIES = {
    'side': ('сторона кристалла', 'мм', 'chip side (mm)'),
    'clock': ('частота', 'МГц', 'clock (MHz)'),
    'power': ('мощность кристалла', 'Вт', 'chip power (W)'),
    'metal': ('слоев металла (оценка)', '', 'metal layers (estimate)'),
    'signal': ('сигнальных слоев платы', '', 'signal layers'),
    'pins': ('выводов модуля', '', 'module pins'),
    'wiring': ('длина трасс на модуле', 'м', 'wiring per module (m)'),
}


def number(text):
    return float(text.replace(',', '.'))


def shown(value, digits=3):
    """A figure as the tables show it to a Russian reader: three significant digits, decimal comma."""
    if value == 0:
        return '0'
    exponent = math.floor(math.log10(abs(value)))
    decimals = max(0, digits - 1 - exponent)
    return f'{round(value, decimals):.{decimals}f}'.replace('.', ',')


def figure(what, value):
    """A count (layers, pins) as a whole number where it is one, else with one decimal."""
    if what in ('metal', 'signal', 'pins'):
        return str(round(value)) if abs(value - round(value)) < 1e-9 else f'{value:.1f}'.replace('.', ',')
    return shown(value)


def grouped(count):
    """A whole number with its thousands apart, as the page writes counts: 1 330 000."""
    return f'{count:,}'.replace(',', ' ')


def chip_gates(machine):
    """The gates of a chip given as (transistors, kilobytes of cache): a cache bit is one gate, the
    other transistors one gate per four. None where the machine gives its split only."""
    if 'chip' not in machine:
        return None
    transistors, kilobytes = machine['chip']
    bits = kilobytes * 8192
    return bits, transistors - 6 * bits, (transistors - 6 * bits) // 4 + bits


def inputs_text(machine):
    counted = chip_gates(machine)
    if counted is None:
        return machine['inputs']
    bits, rest, gates = counted
    cache = 'кэш' if machine['chip'][1] in (4, 8, 32) else 'кэши'
    text = (f'≈{grouped(round(gates, -3))} ЛЭ: {cache} {machine["chip"][1]} КБ — {grouped(bits)} ЛЭ, '
            f'остальные {grouped(round(rest, -4))} транзисторов / 4')
    return text + ('; ' + machine['inputs'] if machine['inputs'] else '')


def ratio(value, published):
    return f'{value / published:.2f}'.replace('.', ',')


def with_formulas(text, replacements):
    """The formula file's text with the formulas of (section, key) replaced."""
    for (section, key), formula in replacements.items():
        start = text.index('[' + section + ']')
        line = re.compile(r'^' + re.escape(key) + r' *=[^;\r\n]*', re.M).search(text, start)
        text = text[:line.start()] + key + ' = ' + formula + ' ' + text[line.end():]
    return text


def calculate(cli, formulas, machine):
    depth = KINDS[machine['kind']][0]
    counted = chip_gates(machine)
    if counted and abs(math.prod(machine['m']) / counted[2] - 1) > 0.01:
        sys.exit(f'validation: {machine["name"]}: M1...M4 give {math.prod(machine["m"])} gates, '
                 f'its transistors and cache {counted[2]}')
    with open(formulas, encoding='cp1251', newline='') as f:
        text = with_formulas(f.read(), {('Таблица 2', 'МЛР'): machine['mlr'],
                                        ('Таблица 1. i=0', 'H[0]'): str(depth)})
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, 'prm.ini')
        with open(copy, 'w', encoding='cp1251', newline='') as f:
            f.write(text)
        n = machine['m'][0] * machine['m'][1] * machine['m'][2] * machine['m'][3]
        args = [cli, 'calc', '--formulas', copy, '--nmax', str(n), '--m', ','.join(map(str, machine['m'])),
                '--principle', '1', '--device', str(machine['device']), '--chipset', str(machine['technology']),
                '--format', 'json']
        if 'a4' in machine:
            args += ['--a4', str(machine['a4'])]
        if machine['device'] == 3:
            args += ['--traces', str(machine['traces']), '--hole-pitch', machine['hole']]
        run = subprocess.run(args, capture_output=True, text=True, check=False)
    report = json.loads(run.stdout) if run.stdout.startswith('{') else None
    if run.returncode != 0 or not report or not report['completed']:
        sys.exit(f'validation: {machine["name"]}: prm-cli calc failed\n{run.stderr}{run.stdout[-2000:]}')
    tables = {'Tab_%d' % table['table']: {column['name']: column['rows'] for column in table['columns']}
              for table in report['tables']}
    chip_row = 4 if machine['device'] == 1 else 3

    def cell(table, column, line):
        return number(tables['Tab_%d' % table][column][line - 1])

    predicted = {
        'side': cell(2, 'Lкр', chip_row),
        'clock': cell(9, 'fс', 4) * 1000,
        'power': cell(2, 'Pкр', chip_row) / 1000,
        'metal': 2 * 3 * number(machine['mlr']) / cell(6, 'aтрxкэ', chip_row),
        'signal': 2 * math.ceil(cell(6, 'nслxкэ', 4) - 1e-9) if machine['device'] == 3 else None,
        'pins': cell(3, 'K', 4),
        'wiring': cell(6, 'SLтркэ', 4) / 100,
    }
    return depth, predicted


def in_goal(machine, what):
    """Whether the goal holds this figure of this machine: the side of a single chip, the clock."""
    return machine.get('modeled', True) and what in GOAL and (what != 'side' or machine['device'] == 1)


def machine_rows(cli, formulas):
    rows = []
    for machine in MACHINES:
        depth, predicted = calculate(cli, formulas, machine)
        figures = [(what, published, text, predicted[what]) for what, published, text in machine['published']]
        rows.append((machine, depth, figures))
    return rows


def untrue_marks(rows):
    """The machines whose marks say otherwise than their figures: a figure the goal holds is marked
    outside exactly when its ratio lies outside the goal."""
    wrong = []
    for machine, _, figures in rows:
        for what, published, _, value in figures:
            if not in_goal(machine, what):
                continue
            low, high = GOAL[what]
            inside = low <= value / published <= high
            marked = what in machine.get('outside', ())
            if inside == marked:
                wrong.append(f'{machine["name"]}: {what} {value / published:.2f} is '
                             + ('within the goal but marked outside' if inside else 'outside the goal but not marked'))
    return wrong


def marked_ratio(machine, what, value, published, outside):
    text = ratio(value, published)
    return text + (' ' + outside if what in machine.get('outside', ()) else '')


def help_section(rows):
    out = [HELP_BEGIN, '<h2><a name="validation"></a>Сверка с реальными ЭВМ</h2>', '',
           '<p>Формулы файла prm.ini — учебная модель. Чтобы знать, насколько ей можно верить, ниже '
           'она сверена с ЭВМ, о которых опубликованы размеры кристаллов, такт и устройство. Для '
           'каждой машины программа считает вариант 4 с ее данными; в файле меняются только два '
           'числа: норма МЛР (таблица 2) — норма той машины, и глубина логической цепи H[0] '
           '(таблица 1, i=0) — по виду машины, как сказано ниже. Таблица пересчитывается из файла '
           'формул командой <tt>python3 scripts/validation.py</tt>, так что она всегда соответствует '
           'файлу.</p>', '',
           '<h3>Как задать машину</h3>', '',
           '<ul>',
           '<li>Принцип компоновки — общепроцессорный (1).</li>',
           '<li>МЛР — топологическая норма кристаллов машины. Если она не опубликована (у биполярных '
           'кристаллов так бывает часто), берут норму тех же лет и отмечают, что это оценка.</li>',
           '<li>Число ЛЭ кристалла: каждый бит памяти на кристалле (кэш, его теги не в счет) — один ЛЭ, '
           'остальные транзисторы — один ЛЭ на 4 (ЛЭ 2И-НЕ КМОП): ЛЭ = (транзисторы − 6 × биты)/4 + '
           'биты. Ячейка памяти плотнее логики: если и ее транзисторы делить на 4, кристаллы с большим '
           'кэшем выходят на 15…20 % шире; при этом счете 80486, ARM3, SuperSPARC, PowerPC 601 и Alpha '
           '21164 ложатся в 7 %.</li>',
           '<li>M1…M4 однокристального процессора: M1 = 10, M3 = 10, M2 × M4 — остальное; другое '
           'разбиение меняет сторону кристалла и такт меньше чем на 3 %. Для МКМ и платы M1 × M2 × M3 — '
           'число ЛЭ одного кристалла, M4 — число кристаллов на подложке или плате.</li>',
           '<li>a4 — сторона подложки или платы, деленная на корень из числа мест под кристаллы.</li>',
           '<li>Частота для сравнения — первой версии на той норме, что задана: позже те же кристаллы '
           'шли до двух раз быстрее.</li>',
           '<li>Больше 9 999 999 ЛЭ программа не принимает.</li>',
           '</ul>', '',
           '<h3>Как задать глубину логической цепи H</h3>', '',
           '<p>H — сколько задержек ЛЭ укладывается в такт: число ЛЭ на самом длинном пути между '
           'двумя регистрами. Это решение конструктора, а не свойство схемотехники, и единственное '
           'число, которое модель не может вывести сама. Задержка ЛЭ в файле — задержка ЛЭ внутри '
           'кристалла без нагрузки длинными связями (у КМОП 0,44·МЛР нс — около одной задержки '
           'инвертора с нагрузкой из четырех таких же, FO4, той же нормы: 0,4…0,5 нс на микрометр, '
           'Ho, Mai, Horowitz, 2001); связи, выводы и 20 % на перекос тактовых сигналов модель '
           'добавляет сама. Поэтому H меньше, чем опубликованное число задержек FO4 за такт. Возьмите '
           'H[0] по виду машины:</p>', '<table border="1" cellpadding="4" cellspacing="0">',
           '<tr><th>Вид машины</th><th>H[0]</th><th>Откуда</th></tr>']
    sources = {
        'cpu': 'такт процессоров 1980-х — 50…100 FO4; без 20 % на перекос и со связями кристалла, которые '
               'при нормах 1…2 мкм добавляют к ЛЭ около трети, это 30…60 ЛЭ файла. Сюда относятся почти '
               'все процессоры 1980-х и начала 1990-х: 68020…68040, 80386, 80486, R2000, R3000, ARM, '
               'i860, SPARC до SuperSPARC, PowerPC 601. Ступени считают в тактах целочисленного конвейера, '
               'а не в фазах',
        'superpipelined': 'суперконвейерные процессоры 1990-х (R4000, Alpha 21064 и 21164, Pentium Pro) '
                          'делили работу на короткие ступени: 15…25 FO4 за такт; связи кристалла при нормах '
                          '0,5…1 мкм стоят в модели почти столько же, сколько ЛЭ, отсюда 9',
        'vector': 'векторные суперЭВМ строили на самый короткий такт: SX-2 (6 нс), Cray Y-MP (6 нс), SX-3 '
                  '(2,9 нс) — 10…15 задержек ЛЭ вместе с линией (200…300 пс у ЭСЛ 1990 года, Flynn, '
                  'Computer Architecture, 1995); связи между кристаллами модель добавляет сама. Так и в '
                  'контрольном примере файла',
        'mainframe': 'универсальные ЭВМ на тех же ЛЭ ЭСЛ работали с тактом в 2,5…3 раза длиннее: IBM ES/9000 '
                     '(9 нс), Hitachi M-880 (8 нс), Fujitsu M-1800 (7 нс) — 25…45 задержек с линией (Flynn); '
                     'сложная система команд, за такт путь проходит через несколько кристаллов. VAX 9000 '
                     '(16 нс при МЛР 1,75 мкм) — так же',
        'ssi': 'каждый ЛЭ в цепи — еще и выход из корпуса; модель берет за него около 1,5 нс, как за вывод '
               'с емкостной нагрузкой, хотя линии таких машин были согласованы; такты Cray-1 (12,5 нс) и '
               'Cray X-MP (9,5 нс) дает при H = 5',
    }
    for kind, (depth, russian, _) in KINDS.items():
        out.append(f'<tr><td>{russian}</td><td>{depth}</td><td>{sources[kind]}</td></tr>')
    out += ['</table>', '',
            '<p>Правило для КМОП — для норм от 0,5 мкм. На меньших нормах модель не годится: у нее на '
            'кристалле один слой металла толщиной по норме и нет повторителей, и длинные связи '
            'занимают больше такта, а у кристаллов конца 1990-х было 4…7 слоев металла с толстыми '
            'верхними (Alpha 21264 в таблице). Правило не видит машин, такт которых задавало не то, '
            'что считает модель: процессоров с коротким конвейером, сделанных под частоту (Pentium — '
            'около 23 ЛЭ файла за такт при 5 ступенях), машин, такт которых задавала память (ARM2), '
            'и машин с глубиной цепи меньше обычной для своего вида (Cray-2); они в таблице с '
            'пометкой «вне цели». Для машины другого вида H берут из опубликованных данных: такт без '
            '20 % на перекос, деленный на задержку ЛЭ той же нормы вместе со связями.</p>',
            '',
            '<h3>Машины и результат</h3>', '',
            '<p>Отношение — расчет, деленный на опубликованное значение. Цель модели: стороны '
            'кристаллов однокристальных процессоров — в пределах 15 % (отношение от 0,85 до 1,15), '
            'частоты — в пределах полутора раз (от 0,67 до 1,5) для всех машин, которые файл '
            'моделирует (КМОП на кристалле, ЭСЛ в МКМ и на платах). Отношение вне цели помечено '
            '«вне цели»; почему — в последнем столбце.</p>', '',
            '<table border="1" cellpadding="4" cellspacing="0">',
            '<tr><th>Машина</th><th>Исходные данные</th><th>Опубликовано</th><th>Расчет</th>'
            '<th>Отношение</th><th>Чего модель не учитывает</th></tr>']
    for machine, depth, figures in rows:
        m = '·'.join(map(str, machine['m']))
        inputs = (f'{DEVICES[machine["device"]]}, {TECHNOLOGIES[machine["technology"]]}, '
                  f'M1…M4 = {m}; МЛР = {machine["mlr"]} мкм; H[0] = {depth}; {inputs_text(machine)}')
        name = f'{machine["name"]} ({machine["year"]})'
        if machine.get('modeled', True) is False:
            name += '<br><i>не моделируется</i>'
        published = '<br>'.join(text for _, _, text, _ in figures)
        result = '<br>'.join(f'{QUANTITIES[what][0]}: {figure(what, value)}{" " + QUANTITIES[what][1] if QUANTITIES[what][1] else ""}'
                             for what, _, _, value in figures)
        ratios = '<br>'.join(marked_ratio(machine, what, value, published, '<i>вне цели</i>')
                             for what, published, _, value in figures)
        out.append(f'<tr><td>{name}</td><td>{inputs}</td><td>{published}</td><td>{result}</td>'
                   f'<td>{ratios}</td><td>{machine["notes"]}</td></tr>')
    out += ['</table>', '',
            '<p>Источники: статья о 68020 в IEEE Micro (1984); таблицы числа транзисторов '
            'микропроцессоров и статьи энциклопедий о R2000, R3000, R4000, ARM2, ARM3, 80486, Pentium, '
            'Pentium Pro, PowerPC 601, SuperSPARC и Alpha 21064, 21164, 21264; статья об i860 в IEEE '
            'Spectrum (1989); страницы обществ истории ИТ о NEC SX-2; глава о Cray-1 в книге Computer '
            'Structures: Principles and Examples; заметки Эдинбургского университета о технологии Cray; '
            'таблица 2.4 книги M. Flynn, Computer Architecture (1995) — ЭВМ 1990 года; Digital '
            'Technical Journal, т. 2, № 4 (1990) — VAX 9000; статьи о модуле TCM в IBM Journal of '
            'Research and Development (1981–1982). Знак ≈ — оценка, а не опубликованное число.</p>',
            HELP_END]
    return '\n'.join(out)


def readme_table(rows):
    out = [README_BEGIN,
           '| machine | inputs (МЛР, H[0], device, technology, M1..M4) | published | predicted | ratio |',
           '|---|---|---|---|---|']
    for machine, depth, figures in rows:
        device = {1: 'chip', 2: 'module', 3: 'board'}[machine['device']]
        technology = {1: 'TTL', 2: 'ECL', 3: 'CMOS'}[machine['technology']]
        a4 = f', a4 {machine["a4"]} mm' if 'a4' in machine else ''
        inputs = (f'{machine["mlr"].replace(",", ".")} um, {depth}, {device}, {technology}, '
                  f'{"·".join(map(str, machine["m"]))}{a4}')
        name = machine.get('english', machine['name']) + ('' if machine.get('modeled', True) else ' (not modelled)')
        published = '; '.join(f'{QUANTITIES[what][2]} ' + figure(what, value).replace(',', '.')
                              for what, value, _, _ in figures)
        predicted = '; '.join(figure(what, value).replace(',', '.') for what, _, _, value in figures)
        ratios = '; '.join(marked_ratio(machine, what, value, published, '(outside)').replace(',', '.')
                           for what, published, _, value in figures)
        out.append(f'| {name} ({machine["year"]}) | {inputs} | {published} | {predicted} | {ratios} |')
    out.append(README_END)
    return '\n'.join(out)


def replaced(path, begin, end, section):
    with open(path, encoding='utf-8', newline='') as f:
        text = f.read()
    first, last = text.find(begin), text.find(end)
    if first < 0 or last < first:
        sys.exit(f'validation: {path} has no markers {begin} ... {end}')
    return text, text[:first] + section + text[last + len(end):]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--cli', default=os.path.join(ROOT, 'build', 'bin', 'prm-cli'))
    parser.add_argument('--formulas', default=FORMULAS)
    parser.add_argument('--check', action='store_true', help='change nothing; exit 1 if a file differs')
    options = parser.parse_args()
    rows = machine_rows(options.cli, options.formulas)
    wrong = untrue_marks(rows)
    if wrong:
        sys.exit('validation: the marks of the page would not be true:\n  ' + '\n  '.join(wrong)
                 + '\nmark or unmark the figure in MACHINES and say why in its notes')
    stale = []
    for path, begin, end, section in ((HELP, HELP_BEGIN, HELP_END, help_section(rows)),
                                      (README, README_BEGIN, README_END, readme_table(rows))):
        old, new = replaced(path, begin, end, section)
        if old == new:
            continue
        if options.check:
            stale.append(path)
            sys.stdout.writelines(difflib.unified_diff(old.splitlines(True), new.splitlines(True), path, 'generated', n=1))
        else:
            with open(path, 'w', encoding='utf-8', newline='') as f:
                f.write(new)
            print(f'validation: wrote {os.path.relpath(path, ROOT)}')
    if stale:
        sys.exit('validation: ' + ', '.join(os.path.relpath(p, ROOT) for p in stale)
                 + ' differ from the formula file; run python3 scripts/validation.py')


if __name__ == '__main__':
    main()
