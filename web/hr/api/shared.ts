import { ApiError, apiRequest, path, withQuery } from '../../app/api';
import { buildQuery } from '../data/build_query';
import type * as T from '../types';

export const getHrmsOverview = () => apiRequest<T.HrmsOverview>('/hrms/overview');
export const getHrmsAnalytics = () => apiRequest<T.HrmsAnalytics>('/hrms/analytics');

export type EmployeeFilter = { departmentId?: string; status?: string; search?: string };
export const getEmployees = (filter: EmployeeFilter = {}) => apiRequest<T.Employee[]>(buildQuery('/hrms/employees', filter));
export const getEmployee = (id: string) => apiRequest<T.Employee>(path`/hrms/employees/${id}`);

/** The member's own employee record; null when there is none (404). */
export async function getMyEmployee(): Promise<T.Employee | null> {
  try {
    return await apiRequest<T.Employee>('/hrms/employees/me');
  } catch (error) {
    if (error instanceof ApiError && error.status === 404) return null;
    throw error;
  }
}

/** The own record's changes; the answer's id selects the keys to refresh. */
export const updateMyEmployee = (body: object) => apiRequest<T.Employee>('/hrms/employees/me', { method: 'PATCH', body });

/** The count is always sent, 7 by default. */
export const getEmployeeBirthdays = (days = 7) => apiRequest<T.EmployeeBirthday[]>(withQuery('/hrms/employees/birthdays', { days }));

export const getDepartments = () => apiRequest<T.Department[]>('/hrms/departments');
export const getDesignations = () => apiRequest<T.Designation[]>('/hrms/designations');

/** The structure masters share one shape of calls: list, create, update, delete. */
function master<R extends { id: string } = T.HrRecord>(segment: string) {
  const base = `/hrms/${segment}`;
  return {
    list: () => apiRequest<R[]>(base),
    create: (body: object) => apiRequest<R>(base, { method: 'POST', body }),
    update: (id: string, body: object) => apiRequest<R>(`${base}${path`/${id}`}`, { method: 'PATCH', body }),
    remove: (id: string) => apiRequest<unknown>(`${base}${path`/${id}`}`, { method: 'DELETE' }),
  };
}

const locations = master<T.Location>('locations');
const jobGrades = master<T.JobGrade>('job-grades');
const businessUnits = master<T.BusinessUnit>('business-units');
const costCentres = master<T.CostCentre>('cost-centres');
const skills = master<T.Skill>('skills');
export const [getLocations, createLocation, updateLocation, deleteLocation] = [locations.list, locations.create, locations.update, locations.remove];
export const [getJobGrades, createJobGrade, updateJobGrade, deleteJobGrade] = [jobGrades.list, jobGrades.create, jobGrades.update, jobGrades.remove];
export const [getBusinessUnits, createBusinessUnit, updateBusinessUnit, deleteBusinessUnit] = [businessUnits.list, businessUnits.create, businessUnits.update, businessUnits.remove];
export const [getCostCentres, createCostCentre, updateCostCentre, deleteCostCentre] = [costCentres.list, costCentres.create, costCentres.update, costCentres.remove];
export const [getSkills, createSkill, updateSkill, deleteSkill] = [skills.list, skills.create, skills.update, skills.remove];
export const getOrgChart = () => apiRequest<T.OrgChartNode[]>('/hrms/org-chart');

/** One employee's sub-records under /hrms/employees/<employeeId>/<kind>. */
function subRecord(kind: string) {
  const base = (employeeId: string) => `${path`/hrms/employees/${employeeId}`}/${kind}`;
  return {
    create: (employeeId: string, body: object) => apiRequest<T.HrRecord>(base(employeeId), { method: 'POST', body }),
    update: (employeeId: string, id: string, body: object) => apiRequest<T.HrRecord>(`${base(employeeId)}${path`/${id}`}`, { method: 'PATCH', body }),
    remove: (employeeId: string, id: string) => apiRequest<unknown>(`${base(employeeId)}${path`/${id}`}`, { method: 'DELETE' }),
  };
}

const addresses = subRecord('addresses');
const educations = subRecord('educations');
const experiences = subRecord('work-experiences');
const family = subRecord('family-members');
const emergency = subRecord('emergency-contacts');
const banks = subRecord('bank-accounts');
const employeeSkills = subRecord('skills');
export const [createEmployeeAddress, updateEmployeeAddress, deleteEmployeeAddress] = [addresses.create, addresses.update, addresses.remove];
export const [createEmployeeEducation, updateEmployeeEducation, deleteEmployeeEducation] = [educations.create, educations.update, educations.remove];
export const [createEmployeeWorkExperience, updateEmployeeWorkExperience, deleteEmployeeWorkExperience] = [experiences.create, experiences.update, experiences.remove];
export const [createEmployeeFamilyMember, updateEmployeeFamilyMember, deleteEmployeeFamilyMember] = [family.create, family.update, family.remove];
export const [createEmployeeEmergencyContact, updateEmployeeEmergencyContact, deleteEmployeeEmergencyContact] = [emergency.create, emergency.update, emergency.remove];
export const [createEmployeeBankAccount, updateEmployeeBankAccount, deleteEmployeeBankAccount] = [banks.create, banks.update, banks.remove];
export const [addEmployeeSkill, updateEmployeeSkill, deleteEmployeeSkill] = [employeeSkills.create, employeeSkills.update, employeeSkills.remove];
export const putEmployeeStatutoryProfile = (employeeId: string, body: object) =>
  apiRequest<T.HrRecord>(`${path`/hrms/employees/${employeeId}`}/statutory`, { method: 'PUT', body });
export const getEmployeeProfile = (employeeId: string) => apiRequest<T.EmployeeProfile>(`${path`/hrms/employees/${employeeId}`}/profile`);
export const getEmployeeSkills = (employeeId: string) => apiRequest<T.EmployeeSkill[]>(`${path`/hrms/employees/${employeeId}`}/skills`);

/** The member's own logged work between two instants (read by projects too). */
export const getTimeEntries = (range: { from?: string; to?: string } = {}) => apiRequest<T.TimeEntry[]>(buildQuery('/time-entries', range));
export const createTimeEntry = (body: object) => apiRequest<T.TimeEntry>('/time-entries', { method: 'POST', body });
export const updateTimeEntry = (id: string, body: object) => apiRequest<T.TimeEntry>(path`/time-entries/${id}`, { method: 'PATCH', body });
