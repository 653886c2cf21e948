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

# The logic depth H[0] a teacher sets for a kind of machine (the help explains it).
KINDS = {
    'cpu': (50, 'однокристальный КМОП-микропроцессор', 'single-chip CMOS microprocessor'),
    'lsi': (10, 'ЭВМ на БИС ЭСЛ или ТТЛ (сотни и тысячи ЛЭ на кристалле)',
                'ECL or TTL LSI chips (hundreds of gates and more)'),
    'ssi': (5, 'ЭВМ на ЭСЛ малой степени интеграции (единицы и десятки ЛЭ в корпусе) на платах',
                'ECL small-scale packages on boards'),
}

DEVICES = {1: 'СБИС', 2: 'МКМ', 3: 'ФБ МПП'}
TECHNOLOGIES = {1: 'ТТЛ', 2: 'ЭСЛ', 3: 'КМОП'}

# Published figures: transistor counts turned into gates by dividing by 4 (an over-count: memory,
# PLA and register sites are included); for a module or a board level 3 is one chip and M4 the
# number of chips. "published" lists (what, unit, the figure, how prm-cli's result gives it).
MACHINES = [
    dict(name='Motorola 68020', year=1984, kind='cpu', device=1, technology=3, m=(10, 26, 10, 10),
         mlr='2,25', inputs='≈26 000 ЛЭ (103 000 транзисторов / 4)',
         published=[('side', 9.22, 'кристалл 9,22 мм'), ('clock', 16, '16 МГц (наихудший случай)'),
                    ('power', 1.5, '1…1,5 Вт')],
         notes='Кэш команд, ПЛМ микропрограмм и регистры посчитаны как логика. Задержка ЛЭ 68020 '
               '«с нагрузкой» — 5 нс, у файла — 1 нс без нагрузки связями: такт вмещал около 12 '
               'нагруженных ЛЭ, то есть около 50 задержек ЛЭ файла. Выводов файл дает 512 (предел '
               'правила Рента в файле), у корпусов микропроцессоров тех лет их было 100…150.'),
    dict(name='Intel 80386', year=1985, kind='cpu', device=1, technology=3, m=(10, 35, 10, 20),
         mlr='1,5', inputs='≈70 000 ЛЭ (275 000 транзисторов / 4, оценка сверху)',
         published=[('side', 10.2, 'кристалл 104 мм² (сторона ≈10,2 мм)'),
                    ('clock', 16, '16 МГц при выпуске')],
         notes='Частота при выпуске; позже, на норме 1 мкм, — до 33 МГц. Транзисторы на ЛЭ '
               'пересчитаны с запасом, поэтому кристалл и мощность — оценки сверху.'),
    dict(name='MIPS R2000', year=1986, kind='cpu', device=1, technology=3, m=(10, 25, 11, 10),
         mlr='2', inputs='≈27 500 ЛЭ (110 000 транзисторов / 4)',
         published=[('side', 8.9, 'кристалл 80 мм² (сторона ≈8,9 мм)'),
                    ('clock', 16.7, '8,3…16,7 МГц (сравнение — с верхней)'),
                    ('metal', 2, '2 слоя металла')],
         notes='Слои металла файл не считает; оценка — 2 × (шаг металла 3·МЛР) / aтрxкэ, где '
               'aтрxкэ — шаг, при котором все трассы x помещаются в одном слое (таблица 6).'),
    dict(name='NEC SX-2', year=1983, kind='lsi', device=2, technology=2, m=(10, 10, 10, 36),
         a4=16, mlr='1,5', inputs='36 кристаллов по 1000 ЛЭ; a4 ≈ 16 мм (подложка 10 см, 6 × 6 мест — оценка)',
         published=[('clock', 166.7, 'такт 6 нс (167 МГц)')],
         notes='ЛЭ файла при 1,5 мкм — 0,3 нс, у SX-2 — 0,25 нс. Файл не знает носителей, в '
               'которых кристаллы стояли на подложке, и считает весь процессор одним модулем.'),
    dict(name='Cray-1', year=1976, kind='ssi', device=3, technology=2, m=(2, 1, 1, 144),
         a4=15, traces=2, hole='2,54', mlr='4',
         inputs='корпуса по 2 ЛЭ, ≈144 корпуса на плате 6 × 8 дюймов; a4 ≈ 15 мм; 2 трассы между '
                'отверстиями с шагом 2,54 мм (оценки)',
         published=[('clock', 80, 'такт 12,5 нс (80 МГц)'), ('signal', 2, '5 слоев, из них 2 сигнальных')],
         notes='Каждая связь выходит из корпуса. Линии Cray-1 согласованы (нагружены резисторами), '
               'а файл считает вывод и линию емкостной нагрузкой: выход из корпуса стоит у него '
               'около 1,5 нс. Поэтому глубина цепи машин на корпусах малой интеграции — 5, а не 10.'),
    dict(name='IBM 3081 (модуль TCM)', english='IBM 3081 (TCM module)', year=1981, kind='lsi', device=2, technology=1,
         m=(10, 5, 5, 118), a4=8, mlr='2,5', modeled=False,
         inputs='до 118 кристаллов по ≈250 ЛЭ; a4 ≈ 8 мм (модуль 90 мм, 11 × 11 мест)',
         published=[('clock', 1000 / 26, 'такт 26 нс (38,5 МГц)'),
                    ('pins', 1800, '1800 выводов модуля (1200 сигнальных)'),
                    ('wiring', 130, '≈130 м разводки на модуль')],
         notes='Файл эту машину не моделирует: его ТТЛ — ЛЭ серии 74LS в корпусе (10 нс), а в '
               'модулях IBM стояли свои кристаллы ТТЛ с ЛЭ во много раз быстрее. Поэтому такт '
               'выходит в несколько раз длиннее. Выводы файл ограничивает числом 512, разводку '
               'модуля (33 слоя керамики) не считает по слоям.'),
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


def machine_rows(cli, formulas):
    rows = []
    for machine in MACHINES:
        depth, predicted = calculate(cli, formulas, machine)
        figures = [(what, published, text, predicted[what]) for what, published, text in machine['published']]
        rows.append((machine, depth, figures))
    return rows


def help_section(rows):
    out = [HELP_BEGIN, '<h2><a name="validation"></a>Сверка с реальными ЭВМ</h2>', '',
           '<p>Формулы файла prm.ini — учебная модель. Чтобы знать, насколько ей можно верить, ниже '
           'она сверена с ЭВМ, о которых опубликованы размеры кристаллов, такт и устройство. Для '
           'каждой машины программа считает вариант 4 с ее данными (принцип общепроцессорный); в '
           'файле меняются только два числа: норма МЛР (таблица 2) — норма той машины, и глубина '
           'логической цепи H[0] (таблица 1, i=0) — по виду машины, как сказано ниже. Таблица '
           'пересчитывается из файла формул командой <tt>python3 scripts/validation.py</tt>, так что '
           'она всегда соответствует файлу.</p>', '',
           '<h3>Как задать глубину логической цепи H</h3>', '',
           '<p>H — сколько задержек ЛЭ укладывается в такт: число ЛЭ на самом длинном пути между '
           'двумя регистрами. Это решение конструктора, а не свойство схемотехники. Задержка ЛЭ '
           'в файле — задержка ЛЭ внутри кристалла без нагрузки длинными связями; связи, выводы и '
           'перекос тактовых сигналов модель добавляет сама. Для машины, которую вы сверяете или '
           'задаете студенту, возьмите H[0] по ее виду:</p>', '<table border="1" cellpadding="4" cellspacing="0">',
           '<tr><th>Вид машины</th><th>H[0]</th><th>Откуда</th></tr>']
    sources = {
        'cpu': 'такт около 60 нс при ЛЭ 0,7…1 нс: 50…60 задержек ЛЭ; такт вмещал двухфазную синхронизацию, '
               'микропрограммные ПЛМ и длинные шины (68020, 80386, R2000)',
        'lsi': 'конвейеры ЭВМ на БИС: около 10 уровней ЛЭ за такт, остальное — связи между кристаллами '
               '(NEC SX-2: такт 6 нс при ЛЭ 0,25 нс; модель дает его при H = 10); так и в контрольном '
               'примере файла',
        'ssi': 'каждый ЛЭ в цепи — еще и выход из корпуса; модель берет за него около 1,5 нс, как за вывод '
               'с емкостной нагрузкой, хотя линии таких машин были согласованы, и такт Cray-1 (12,5 нс) '
               'дает при H = 5',
    }
    for kind, (depth, russian, _) in KINDS.items():
        out.append(f'<tr><td>{russian}</td><td>{depth}</td><td>{sources[kind]}</td></tr>')
    out += ['</table>', '',
            '<p>Норма МЛР — та, по которой сделаны кристаллы машины. Для машины другого вида '
            '(например, процессора наших дней) H берут из опубликованных данных: такт, деленный на '
            'задержку ЛЭ той же нормы, без 20 % на перекос (10…20 для конвейерных процессоров 2000-х).</p>',
            '',
            '<h3>Машины и результат</h3>', '',
            '<p>Отношение — расчет, деленный на опубликованное значение. Цель модели: стороны '
            'кристаллов однокристальных процессоров — в пределах 15 %, частоты — в пределах '
            'полутора раз (отношение от 0,67 до 1,5) для всех машин, которые файл моделирует '
            '(КМОП на кристалле, ЭСЛ в МКМ и на платах).</p>', '',
            '<table border="1" cellpadding="4" cellspacing="0">',
            '<tr><th>Машина</th><th>Исходные данные</th><th>Опубликовано</th><th>Расчет</th>'
            '<th>Отношение</th><th>Чего модель не учитывает</th></tr>']
    for machine, depth, figures in rows:
        m = '·'.join(map(str, machine['m']))
        inputs = (f'{DEVICES[machine["device"]]}, {TECHNOLOGIES[machine["technology"]]}, '
                  f'M1…M4 = {m}; МЛР = {machine["mlr"]} мкм; H[0] = {depth}; {machine["inputs"]}')
        name = f'{machine["name"]} ({machine["year"]})'
        if machine.get('modeled', True) is False:
            name += '<br><i>не моделируется</i>'
        published = '<br>'.join(text for _, _, text, _ in figures)
        result = '<br>'.join(f'{QUANTITIES[what][0]}: {figure(what, value)}{" " + QUANTITIES[what][1] if QUANTITIES[what][1] else ""}'
                             for what, _, _, value in figures)
        ratios = '<br>'.join(ratio(value, published) for _, published, _, value in figures)
        out.append(f'<tr><td>{name}</td><td>{inputs}</td><td>{published}</td><td>{result}</td>'
                   f'<td>{ratios}</td><td>{machine["notes"]}</td></tr>')
    out += ['</table>', '',
            '<p>Источники: статья о 68020 в IEEE Micro (1984); таблицы числа транзисторов '
            'микропроцессоров; статьи о R2000, NEC SX-2 (страницы обществ истории ИТ); глава о Cray-1 '
            'в книге Computer Structures: Principles and Examples; статьи о модуле TCM в IBM Journal '
            'of Research and Development (1981–1982). Знак ≈ — оценка, а не опубликованное число.</p>',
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
        ratios = '; '.join(ratio(value, published).replace(',', '.') for _, published, _, value in figures)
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
