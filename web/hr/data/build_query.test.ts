import { buildQuery } from './build_query';

it.each([
  ['no filter', '/hrms/employees', {}, {}, '/hrms/employees'],
  ['empty, null and absent values', '/hrms/employees', { search: '', departmentId: null, status: undefined }, {}, '/hrms/employees'],
  ['a true flag as "true"', '/hrms/leave/requests', { mine: true, status: 'pending' }, {}, '/hrms/leave/requests?mine=true&status=pending'],
  ['a false flag left out', '/hrms/shifts', { includeInactive: false }, {}, '/hrms/shifts'],
  ['values encoded', '/hrms/employees', { search: 'a&b c/d' }, {}, '/hrms/employees?search=a%26b+c%2Fd'],
  ['a renamed field', '/hrms/payroll/payslips', { payrollPeriodId: 'p1', employeeId: 'e1' }, { payrollPeriodId: 'periodId' }, '/hrms/payroll/payslips?periodId=p1&employeeId=e1'],
  ['a number', '/hrms/learning/certifications', { expiringWithinDays: 30 }, {}, '/hrms/learning/certifications?expiringWithinDays=30'],
  ['a zero counts as absent', '/hrms/learning/certifications', { expiringWithinDays: 0 }, {}, '/hrms/learning/certifications'],
])('%s', (_name, base, filter, rename, expected) => {
  expect(buildQuery(base, filter, rename)).toBe(expected);
});
