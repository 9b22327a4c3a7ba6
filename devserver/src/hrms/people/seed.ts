import type { Store } from '../../core/store.ts';
import type { HrmsRecord } from '../records.ts';

const DESIGNATIONS: Array<[string, string | null, number]> = [
  ['Software Engineer', 'L2', 0],
  ['Engineering Manager', 'L4', 0],
  ['Operations Analyst', null, 1],
  ['Account Executive', 'L2', 2],
  ['HR Partner', null, -1],
];

/**
 * The people records of each organisation beside the seeded employees:
 * designations, a location, grades, a business unit, a cost centre and a few
 * catalogue skills; reporting lines to the first employee; a salary for each
 * employee; and one bank account and statutory profile.
 */
export function seedPeople(store: Store): void {
  for (const organisation of store.organisations.list()) {
    const org = organisation.id;
    const p = org.slice(0, 4);
    const at = new Date(Date.now() - 30 * 86_400_000).toISOString();
    const add = (family: string, fields: Partial<HrmsRecord> & { id: string }) =>
      store.hrmsRecords.insert({ organisationId: org, family, createdAt: at, updatedAt: at, ...fields });
    const departments = store.hrmsRecords.list((r) => r.organisationId === org && r.family === 'departments');
    const designations = DESIGNATIONS.map(([title, level, dep], i) =>
      add('designations', { id: `des-${p}-${i}`, title, level, departmentId: dep >= 0 ? (departments[dep]?.id ?? null) : null, isActive: true }),
    );
    add('locations', { id: `loc-${p}-0`, name: 'Head office', code: 'HQ', city: 'Bengaluru', country: 'India', timezone: 'Asia/Kolkata', isActive: true });
    ['Associate', 'Senior', 'Lead'].forEach((name, i) => add('job-grades', { id: `grade-${p}-${i}`, name, code: `G${i + 1}`, rank: i + 1, description: null, isActive: true }));
    add('business-units', { id: `bu-${p}-0`, name: 'Products', code: 'PRD', description: null, isActive: true });
    add('cost-centres', { id: `cc-${p}-0`, code: 'CC-100', name: 'Product engineering', description: null, businessUnit: { name: 'Products' }, isActive: true });
    ['TypeScript', 'Negotiation', 'Recruiting'].forEach((name, i) => add('skills', { id: `skill-${p}-${i}`, name, category: ['Engineering', 'Sales', 'People'][i], description: null, isActive: true }));
    const staff = store.hrmsRecords.list((r) => r.organisationId === org && r.family === 'employees');
    const head = staff[0];
    staff.forEach((e, i) => {
      const designation = designations.find((d) => d.departmentId === e.departmentId) ?? designations[4]!;
      store.hrmsRecords.update(e.id, {
        designationId: designation.id,
        managerEmployeeId: head && e.id !== head.id ? head.id : null,
        employeeNumber: `EMP-${String(i + 1).padStart(3, '0')}`,
        salary: { base: 90000 + i * 15000, hra: 20000, currency: 'INR', pfEnabled: true, esiEnabled: false },
      });
    });
    const member = staff.find((e) => String(e.workEmail).startsWith('mike.member@')) ?? staff[staff.length - 1];
    if (member) {
      add('employee-bank-accounts', {
        id: `bank-${member.id}`, employeeId: member.id, accountHolderName: `${member.firstName} ${member.lastName}`, bankName: 'HDFC Bank', accountNumber: '50100012341234',
        branch: 'Indiranagar', ifsc: 'HDFC0001234', swift: null, accountType: 'salary', currency: 'INR', status: 'active', isPrimary: true,
      });
      add('employee-statutory', { id: `stat-${member.id}`, employeeId: member.id, countryCode: 'IN', taxId: 'ABCDE1234F', taxRegime: 'new', pfNumber: 'KA/BLR/0012345', esiNumber: null, aadhaarNumber: '123412341234', passportNumber: 'P1234567', ptState: 'KA' });
      add('employee-emergency-contacts', { id: `ec-${member.id}`, employeeId: member.id, name: 'Maya Member', relationship: 'Spouse', phone: '+91 98450 00000', email: null, isPrimary: true });
    }
  }
}
