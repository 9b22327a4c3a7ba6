import { describe, expect, it } from 'vitest';
import { checkImport, fieldOfHeader, importLookups, IMPORT_TEXT, normaliseHeader, readCsv } from './import_file';

describe('reading the file', () => {
  it.each<[string, string, string[][]]>([
    ['LF', 'a,b\n1,2\n', [['a', 'b'], ['1', '2']]],
    ['CRLF', 'a,b\r\n1,2\r\n', [['a', 'b'], ['1', '2']]],
    ['CR', 'a,b\r1,2', [['a', 'b'], ['1', '2']]],
    ['a last row without a line break', 'a,b\n1,2', [['a', 'b'], ['1', '2']]],
    ['quoted commas stay one cell', 'a\n"12, Main Road"', [['a'], ['12, Main Road']]],
    ['doubled quotes give one', 'a\n"say ""hi"""', [['a'], ['say "hi"']]],
    ['line breaks inside quotes belong to the cell', 'a\n"x\r\ny"', [['a'], ['x\r\ny']]],
    ['blank rows are dropped', 'a\n\n , \n1\n\n', [['a'], ['1']]],
    ['empty cells kept', 'a,,c', [['a', '', 'c']]],
  ])('%s', (_n, text, want) => expect(readCsv(text)).toEqual(want));
});

describe('headers', () => {
  it.each([
    ['First Name', 'firstname', 'firstName'],
    ['first_name', 'firstname', 'firstName'],
    ['FIRST-NAME', 'firstname', 'firstName'],
    ['E-mail', 'email', 'workEmail'],
    ['Job Title', 'jobtitle', 'designation'],
    ['Emp No', 'empno', 'employeeNumber'],
    ['DOB', 'dob', 'dateOfBirth'],
    ['Sex', 'sex', 'gender'],
    ['Emergency Phone', 'emergencyphone', 'emergencyContactPhone'],
    ['Favourite colour', 'favouritecolour', null],
  ])('%s normalises to %s', (header, normal, field) => {
    expect(normaliseHeader(header)).toBe(normal);
    expect(fieldOfHeader(header)).toBe(field);
  });
});

describe('checking and mapping', () => {
  const lookups = importLookups([{ id: 'dep1', name: 'Engineering' }], [{ id: 'des1', title: 'Analyst' }, { id: 'des2', name: 'Legacy' }], [{ id: 'emp1', workEmail: 'Boss@acme.test' }]);
  const check = (text: string) => checkImport(readCsv(text), lookups);

  it('only a header: no rows and the warning', () => expect(check('firstName,lastName\n')).toEqual({ rows: [], rowNumbers: [], warnings: [IMPORT_TEXT.tooShort] }));
  it('without name columns: no rows and the warning', () => expect(check('email\nx@y.z').warnings).toEqual([IMPORT_TEXT.noNames]));

  it('maps plain fields, lower-cases e-mails and looks up ids', () => {
    const { rows, warnings } = check('First Name,Last Name,Email,Department,Title,Manager,Type,Gender\nAna,Ray,ANA@Acme.test,engineering,legacy,boss@acme.test,Full-Time,Prefer not to say');
    expect(warnings).toEqual([]);
    expect(rows).toEqual([{ firstName: 'Ana', lastName: 'Ray', workEmail: 'ana@acme.test', departmentId: 'dep1', designationId: 'des2', managerEmployeeId: 'emp1', employmentType: 'full_time', gender: 'prefer_not_to_say' }]);
  });

  it('the first non-empty value in column order wins', () => {
    expect(check('firstName,lastName,email,workEmail\nA,B,,second@x.y\nC,D,first@x.y,second@x.y').rows.map((r) => r.workEmail)).toEqual(['second@x.y', 'first@x.y']);
  });

  it('warns for unknown codes and lookup misses, leaving the fields out', () => {
    const { rows, warnings } = check('firstName,lastName,type,gender,department,designation,managerEmail\nA,B,Freelancer,robot,Legal,Chef,nobody@x.y');
    expect(rows).toEqual([{ firstName: 'A', lastName: 'B' }]);
    expect(warnings).toEqual([
      'Row 2: unknown employment type "Freelancer" — defaulted to full_time.',
      'Row 2: unknown gender "robot" — left blank.',
      'Row 2: department "Legal" not found — left blank.',
      'Row 2: designation "Chef" not found — left blank.',
      'Row 2: manager "nobody@x.y" not found — left blank.',
    ]);
  });

  it('numbers rows after dropping blank lines, and keeps a nameless row with a warning', () => {
    const { rows, rowNumbers, warnings } = check('firstName,lastName\nA,B\n\n,C\n');
    expect(rows).toHaveLength(2);
    expect(rowNumbers).toEqual([2, 3]);
    expect(warnings).toEqual(['Row 3: missing first or last name — this row will fail.']);
  });
});
