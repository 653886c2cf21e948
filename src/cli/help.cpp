// prm-cli --help and --version. The manual page says the same; a test holds the two together.
#include <string>

#include "cli/commands.h"

#ifndef PRM_VERSION
#define PRM_VERSION "0"
#endif

namespace prm::cli {

std::string VersionText()
{
    return "prm-cli " PRM_VERSION "\n";
}

std::string HelpText()
{
    return "prm-cli — расчет параметров конструкций процессорного блока ЭВМ без окон:\n"
           "тот же файл формул, та же проверка и те же таблицы, что и в программе prm.\n"
           "\n"
           "Использование:\n"
           "  prm-cli eval [--flat] [--decimal-point ,|.] [--] EXPRESSION|-\n"
           "  prm-cli check [FILE] [--seed N]\n"
           "  prm-cli calc [--formulas FILE] --nmax N --m M1,M2,M3,M4 --principle 1|2\n"
           "               --device 1|2|3 --chipset 1|2|3 [--add LEVEL:V1,V2,...]... [--a4 MM]\n"
           "               [--traces N --hole-pitch MM] [--format text|csv|json|html|pdf] [--output FILE]\n"
           "               [--decimal-point ,|.]\n"
           "  prm-cli batch TASKS.csv [--formulas FILE] --output DIR [--format html|pdf|csv|json]\n"
           "  prm-cli --help | --version\n"
           "\n"
           "Команды:\n"
           "  eval   вычисляет выражение EXPRESSION; --flat: выражение без вложенных скобок,\n"
           "         операции по порядку ^ * / - +; выражение со знаком в начале пишется после --;\n"
           "         вместо EXPRESSION \"-\": выражение читается из стандартного ввода\n"
           "  check  проверяет файл формул FILE, как пункт меню \"Сервис | Проверить файл формул\";\n"
           "         --seed N повторяет проверку с теми же случайными значениями\n"
           "  calc   выполняет расчет задачи от исходных данных до таблиц 8 и 9 и выводит таблицы;\n"
           "         останавливается на первой таблице с ошибками\n"
           "  batch  рассчитывает каждую задачу списка TASKS.csv (строка заголовка называет столбцы)\n"
           "         и пишет в папку DIR отчет каждой задачи и сводку summary.csv; строка с ошибкой\n"
           "         называется с номером, остальные все равно рассчитываются\n"
           "\n"
           "Параметры calc:\n"
           "  --formulas FILE          файл формул вместо найденного\n"
           "  --nmax N                 функциональный объем Nmax (до 7 цифр)\n"
           "  --m M1,M2,M3,M4          числа интеграции уровней 1-4 (до 3 цифр)\n"
           "  --principle 1|2          принцип компоновки: 1 общепроцессорный, 2 микропроцессорный\n"
           "  --device 1|2|3           устройство: 1 СБИС, 2 МКМ, 3 ФБ МПП\n"
           "  --chipset 1|2|3          схемотехника: 1 ТТЛ, 2 ЭСЛ, 3 КМОП\n"
           "  --add LEVEL:V1,V2,...    еще значения Mi уровня LEVEL (1-4); можно повторять\n"
           "  --a4 MM                  шаг размещения, мм (устройства 2 и 3)\n"
           "  --traces N               число трасс между сквозными отверстиями (устройство 3)\n"
           "  --hole-pitch MM          минимальный шаг сквозных отверстий, мм (устройство 3)\n"
           "  --format text|csv|json   вид вывода таблиц (по умолчанию text); с --output также\n"
           "                           html и pdf (по умолчанию по расширению файла)\n"
           "  --output FILE            отчет расчета в файл вместо вывода таблиц\n"
           "  --decimal-point ,|.      десятичный разделитель в выводе (по умолчанию ,)\n"
           "\n"
           "Файл формул prm.ini (когда FILE и --formulas не указаны) ищется по порядку:\n"
           "  1. рядом с программой;\n"
           "  2. в $XDG_CONFIG_HOME/prm/ (по умолчанию ~/.config/prm/), файл пользователя;\n"
           "  3. в ../share/prm/ относительно каталога программы, установленный файл.\n"
           "\n"
           "Коды завершения: 0 успех; 1 ошибка в работе (выражение, проверка файла,\n"
           "таблица с ошибками, задача списка с ошибкой); 2 неверные аргументы или непригодный\n"
           "файл формул.\n"
           "\n"
           "Пример, учебная задача для СБИС:\n"
           "  prm-cli calc --nmax 125000 --m 10,50,10,25 --principle 1 --device 1 --chipset 3\n";
}

}  // namespace prm::cli
