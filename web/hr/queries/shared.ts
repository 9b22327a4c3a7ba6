import type { QueryKey } from '@tanstack/react-query';
import * as api from '../api/shared';
import { hrmsKeys, hrmsKey, timeEntryKeys } from '../keys';
import { useEmployeeProfileMutation, useHrMutation, useHrmsMutation, useHrOrg, useHrQuery } from '../data/hooks';
import { useQuery } from '@tanstack/react-query';

/** `enabled` false keeps it from asking, for members without HR rights. */
export function useHrmsOverview(enabled = true) {
  return useHrQuery({ key: hrmsKeys.overview, fn: api.getHrmsOverview, enabled });
}

/** `enabled` false for members without `hrms.analytics.view`: the server refuses them. */
export function useHrmsAnalytics(enabled = true) {
  return useHrQuery({ key: hrmsKeys.analytics, fn: api.getHrmsAnalytics, retry: 1, staleTime: 60000, enabled });
}

/** The key keeps the filter as given (an empty search too); the request leaves empty values out. */
export function useEmployees(filter: api.EmployeeFilter = {}, enabled = true) {
  return useHrQuery({ key: (org) => hrmsKeys.employees(org, filter), fn: () => api.getEmployees(filter), enabled });
}

/** The own employee record; null, not an error, when the member has none. */
export function useMyEmployee() {
  return useHrQuery({ key: hrmsKeys.myEmployee, fn: api.getMyEmployee, retry: 1 });
}

export function useEmployee(id: string | null | undefined, enabled = true) {
  return useHrQuery({ key: (org) => hrmsKeys.employee(org, id ?? ''), fn: () => api.getEmployee(id!), needs: [id], enabled });
}

export function useEmployeeBirthdays(days = 7) {
  return useHrQuery({ key: (org) => hrmsKeys.birthdays(org, days), fn: () => api.getEmployeeBirthdays(days), quiet: true });
}

export function useDepartments(enabled = true) {
  return useHrQuery({ key: (org) => hrmsKey('departments', org), fn: api.getDepartments, enabled });
}

export function useDesignations(enabled = true) {
  return useHrQuery({ key: (org) => hrmsKey('designations', org), fn: api.getDesignations, enabled });
}

/** Writes to the own record refresh the lists, the own record and the answered employee's profile. */
export const useUpdateMyEmployee = () =>
  useHrMutation(api.updateMyEmployee, (org, _vars, answer) => [
    ['hrms', 'employees', org],
    hrmsKeys.myEmployee(org),
    ...(answer?.id ? [hrmsKeys.employee(org, answer.id), hrmsKeys.employeeProfile(org, answer.id), hrmsKeys.employeeHistory(org, answer.id)] : []),
  ]);

const masterQuery = <R,>(entity: string, fn: () => Promise<R>) => (enabled = true) =>
  useHrQuery({ key: (org) => hrmsKey(entity, org), fn, enabled });

export const useLocations = masterQuery('locations', api.getLocations);
export const useJobGrades = masterQuery('job-grades', api.getJobGrades);
export const useBusinessUnits = masterQuery('business-units', api.getBusinessUnits);
export const useCostCentres = masterQuery('cost-centres', api.getCostCentres);
export const useSkills = masterQuery('skills', api.getSkills);
export const useOrgChart = masterQuery('org-chart', api.getOrgChart);

type Update = { id: string; body: object };
export const useCreateLocation = () => useHrmsMutation('locations', api.createLocation);
export const useUpdateLocation = () => useHrmsMutation('locations', (v: Update) => api.updateLocation(v.id, v.body));
export const useDeleteLocation = () => useHrmsMutation('locations', api.deleteLocation);
export const useCreateJobGrade = () => useHrmsMutation('job-grades', api.createJobGrade);
export const useUpdateJobGrade = () => useHrmsMutation('job-grades', (v: Update) => api.updateJobGrade(v.id, v.body));
export const useDeleteJobGrade = () => useHrmsMutation('job-grades', api.deleteJobGrade);
export const useCreateBusinessUnit = () => useHrmsMutation('business-units', api.createBusinessUnit);
export const useUpdateBusinessUnit = () => useHrmsMutation('business-units', (v: Update) => api.updateBusinessUnit(v.id, v.body));
export const useDeleteBusinessUnit = () => useHrmsMutation('business-units', api.deleteBusinessUnit);
export const useCreateCostCentre = () => useHrmsMutation('cost-centres', api.createCostCentre);
export const useUpdateCostCentre = () => useHrmsMutation('cost-centres', (v: Update) => api.updateCostCentre(v.id, v.body));
export const useDeleteCostCentre = () => useHrmsMutation('cost-centres', api.deleteCostCentre);
export const useCreateSkill = () => useHrmsMutation('skills', api.createSkill);
export const useUpdateSkill = () => useHrmsMutation('skills', (v: Update) => api.updateSkill(v.id, v.body));
export const useDeleteSkill = () => useHrmsMutation('skills', api.deleteSkill);

export function useEmployeeProfile(employeeId: string | null | undefined) {
  return useHrQuery({ key: (org) => hrmsKeys.employeeProfile(org, employeeId ?? ''), fn: () => api.getEmployeeProfile(employeeId!), needs: [employeeId] });
}

export function useEmployeeSkills(employeeId: string | null | undefined) {
  return useHrQuery({ key: (org) => hrmsKey('employee-skills', org, employeeId ?? ''), fn: () => api.getEmployeeSkills(employeeId!), needs: [employeeId] });
}

/** Sub-record writes take {employeeId, id (update, delete), body} and refresh that employee only. */
type SubCreate = { employeeId: string; body: object };
type SubUpdate = { employeeId: string; id: string; body: object };
type SubDelete = { employeeId: string; id: string };
const byEmployee = (v: { employeeId: string }) => v.employeeId;
const subHooks = (
  create: (employeeId: string, body: object) => Promise<unknown>,
  update: (employeeId: string, id: string, body: object) => Promise<unknown>,
  remove: (employeeId: string, id: string) => Promise<unknown>,
) => [
  () => useEmployeeProfileMutation(byEmployee, (v: SubCreate) => create(v.employeeId, v.body)),
  () => useEmployeeProfileMutation(byEmployee, (v: SubUpdate) => update(v.employeeId, v.id, v.body)),
  () => useEmployeeProfileMutation(byEmployee, (v: SubDelete) => remove(v.employeeId, v.id)),
] as const;

export const [useCreateEmployeeAddress, useUpdateEmployeeAddress, useDeleteEmployeeAddress] = subHooks(api.createEmployeeAddress, api.updateEmployeeAddress, api.deleteEmployeeAddress);
export const [useCreateEmployeeEducation, useUpdateEmployeeEducation, useDeleteEmployeeEducation] = subHooks(api.createEmployeeEducation, api.updateEmployeeEducation, api.deleteEmployeeEducation);
export const [useCreateEmployeeWorkExperience, useUpdateEmployeeWorkExperience, useDeleteEmployeeWorkExperience] = subHooks(api.createEmployeeWorkExperience, api.updateEmployeeWorkExperience, api.deleteEmployeeWorkExperience);
export const [useCreateEmployeeFamilyMember, useUpdateEmployeeFamilyMember, useDeleteEmployeeFamilyMember] = subHooks(api.createEmployeeFamilyMember, api.updateEmployeeFamilyMember, api.deleteEmployeeFamilyMember);
export const [useCreateEmployeeEmergencyContact, useUpdateEmployeeEmergencyContact, useDeleteEmployeeEmergencyContact] = subHooks(api.createEmployeeEmergencyContact, api.updateEmployeeEmergencyContact, api.deleteEmployeeEmergencyContact);
export const [useCreateEmployeeBankAccount, useUpdateEmployeeBankAccount, useDeleteEmployeeBankAccount] = subHooks(api.createEmployeeBankAccount, api.updateEmployeeBankAccount, api.deleteEmployeeBankAccount);
export const [useAddEmployeeSkill, useUpdateEmployeeSkill, useDeleteEmployeeSkill] = subHooks(api.addEmployeeSkill, api.updateEmployeeSkill, api.deleteEmployeeSkill);
export const usePutEmployeeStatutoryProfile = () =>
  useEmployeeProfileMutation(byEmployee, (v: SubCreate) => api.putEmployeeStatutoryProfile(v.employeeId, v.body));

/** The member's logged work in a range; projects reads it too. */
export function useTimeEntries(range: { from?: string; to?: string } = {}) {
  const { org, active } = useHrOrg();
  return useQuery({
    queryKey: timeEntryKeys.range(org, range.from ?? '', range.to ?? '') as QueryKey,
    queryFn: () => api.getTimeEntries(range),
    enabled: active,
    staleTime: 60_000,
  });
}

export const useCreateTimeEntry = () => useHrMutation(api.createTimeEntry, (org) => [timeEntryKeys.all(org)]);
export const useUpdateTimeEntry = () =>
  useHrMutation((v: { id: string; body: object }) => api.updateTimeEntry(v.id, v.body), (org) => [timeEntryKeys.all(org)]);
