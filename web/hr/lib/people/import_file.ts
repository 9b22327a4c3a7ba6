/**
 * The employee import: reading a CSV text into rows, mapping its headers by
 * their aliases, and checking and mapping each data row to the body of one
 * employee, with the warnings HR reads before sending.
 */
import type { EmploymentType, GenderCode, ImportRow } from '../../types';

/** Rows of cells: quoted fields may hold commas, quotes ("") and line breaks; LF, CR and CRLF end a row; blank rows are dropped. */
export function readCsv(text: string): string[][] {
  const rows: string[][] = [];
  let row: string[] = [];
  let cell = '';
  let quoted = false;
  const endRow = () => {
    row.push(cell);
    if (row.some((c) => c.trim() !== '')) rows.push(row);
    row = [];
    cell = '';
  };
  for (let i = 0; i < text.length; i++) {
    const ch = text[i]!;
    if (quoted) {
      if (ch === '"') {
        if (text[i + 1] === '"') {
          cell += '"';
          i++;
        } else quoted = false;
      } else cell += ch;
    } else if (ch === '"') quoted = true;
    else if (ch === ',') {
      row.push(cell);
      cell = '';
    } else if (ch === '\r') {
      if (text[i + 1] === '\n') i++;
      endRow();
    } else if (ch === '\n') endRow();
    else cell += ch;
  }
  if (cell !== '' || row.length > 0) endRow();
  return rows;
}

export type ImportField =
  | 'firstName' | 'lastName' | 'workEmail' | 'personalEmail' | 'phone' | 'employeeNumber' | 'department' | 'designation' | 'managerEmail'
  | 'joiningDate' | 'employmentType' | 'dateOfBirth' | 'gender' | 'address' | 'emergencyContactName' | 'emergencyContactPhone';

const ALIASES: Record<string, ImportField> = {
  firstname: 'firstName', lastname: 'lastName', workemail: 'workEmail', email: 'workEmail', personalemail: 'personalEmail', phone: 'phone',
  employeenumber: 'employeeNumber', employeeno: 'employeeNumber', empno: 'employeeNumber', department: 'department', departmentname: 'department',
  designation: 'designation', designationname: 'designation', title: 'designation', jobtitle: 'designation', manageremail: 'managerEmail',
  manager: 'managerEmail', joiningdate: 'joiningDate', joined: 'joiningDate', joindate: 'joiningDate', employmenttype: 'employmentType',
  type: 'employmentType', dateofbirth: 'dateOfBirth', dob: 'dateOfBirth', gender: 'gender', sex: 'gender', address: 'address',
  emergencycontact: 'emergencyContactName', emergencycontactname: 'emergencyContactName', emergencyphone: 'emergencyContactPhone',
  emergencycontactphone: 'emergencyContactPhone',
};

/** "First Name", "first_name" and "FIRST-NAME" all give "firstname". */
export const normaliseHeader = (cell: string): string => cell.trim().toLowerCase().replace(/[^a-z]/g, '');

export const fieldOfHeader = (cell: string): ImportField | null => ALIASES[normaliseHeader(cell)] ?? null;

const EMPLOYMENT_TYPES: readonly EmploymentType[] = ['full_time', 'part_time', 'contract', 'consultant', 'intern'];
const GENDERS: readonly GenderCode[] = ['male', 'female', 'other', 'prefer_not_to_say'];
const code = (value: string) => value.toLowerCase().replace(/[\s-]+/g, '_');

export interface ImportLookups {
  /** Lower-cased department name to id. */
  departments: ReadonlyMap<string, string>;
  /** Lower-cased designation title (else name) to id. */
  designations: ReadonlyMap<string, string>;
  /** Lower-cased work e-mail of a current employee to id. */
  managers: ReadonlyMap<string, string>;
}

export interface CheckedImport {
  rows: ImportRow[];
  /** The file's row number of each row (the header is row 1). */
  rowNumbers: number[];
  warnings: string[];
}

export const IMPORT_TEXT = {
  tooShort: 'The file needs a header row plus at least one employee.',
  noNames: "Couldn't find firstName/lastName columns — expected headers like firstName, lastName, workEmail, department.",
  unreadable: "Couldn't read that file — export it as CSV and try again.",
};

const PLAIN_FIELDS = ['firstName', 'lastName', 'workEmail', 'personalEmail', 'phone', 'employeeNumber', 'joiningDate', 'dateOfBirth', 'address', 'emergencyContactName', 'emergencyContactPhone'] as const;

/** Maps the read rows to employee bodies; warnings never drop a row. */
export function checkImport(cells: readonly string[][], lookups: ImportLookups): CheckedImport {
  if (cells.length < 2) return { rows: [], rowNumbers: [], warnings: [IMPORT_TEXT.tooShort] };
  const columns = cells[0]!.map(fieldOfHeader);
  if (!columns.includes('firstName') || !columns.includes('lastName')) return { rows: [], rowNumbers: [], warnings: [IMPORT_TEXT.noNames] };
  const rows: ImportRow[] = [];
  const rowNumbers: number[] = [];
  const warnings: string[] = [];
  for (let index = 1; index < cells.length; index++) {
    const n = index + 1;
    const values: Partial<Record<ImportField, string>> = {};
    cells[index]!.forEach((raw, column) => {
      const field = columns[column];
      const value = raw.trim();
      if (field && value && values[field] === undefined) values[field] = value;
    });
    const row: ImportRow = {};
    for (const field of PLAIN_FIELDS) {
      const value = values[field];
      if (value) row[field] = field === 'workEmail' || field === 'personalEmail' ? value.toLowerCase() : value;
    }
    if (values.employmentType) {
      const c = code(values.employmentType);
      if ((EMPLOYMENT_TYPES as readonly string[]).includes(c)) row.employmentType = c as EmploymentType;
      else warnings.push(`Row ${n}: unknown employment type "${values.employmentType}" — defaulted to full_time.`);
    }
    if (values.gender) {
      const c = code(values.gender);
      if ((GENDERS as readonly string[]).includes(c)) row.gender = c as GenderCode;
      else warnings.push(`Row ${n}: unknown gender "${values.gender}" — left blank.`);
    }
    const look = (value: string | undefined, map: ReadonlyMap<string, string>, label: string, set: (id: string) => void) => {
      if (!value) return;
      const id = map.get(value.toLowerCase());
      if (id) set(id);
      else warnings.push(`Row ${n}: ${label} "${value}" not found — left blank.`);
    };
    look(values.department, lookups.departments, 'department', (id) => (row.departmentId = id));
    look(values.designation, lookups.designations, 'designation', (id) => (row.designationId = id));
    look(values.managerEmail, lookups.managers, 'manager', (id) => (row.managerEmployeeId = id));
    if (!row.firstName || !row.lastName) warnings.push(`Row ${n}: missing first or last name — this row will fail.`);
    rows.push(row);
    rowNumbers.push(n);
  }
  return { rows, rowNumbers, warnings };
}

/** The lookups from the loaded lists. */
export function importLookups(
  departments: ReadonlyArray<{ id: string; name?: string | null }>,
  designations: ReadonlyArray<{ id: string; title?: string | null; name?: string | null }>,
  employees: ReadonlyArray<{ id: string; workEmail?: string | null }>,
): ImportLookups {
  const map = <T,>(list: readonly T[], key: (t: T) => string | null | undefined, id: (t: T) => string) => {
    const out = new Map<string, string>();
    for (const item of list) {
      const k = key(item);
      if (k && !out.has(k.toLowerCase())) out.set(k.toLowerCase(), id(item));
    }
    return out;
  };
  return {
    departments: map(departments, (d) => d.name, (d) => d.id),
    designations: map(designations, (d) => d.title || d.name, (d) => d.id),
    managers: map(employees, (e) => e.workEmail, (e) => e.id),
  };
}
