/** The HR core records of people: employees, their pay and sub-records, departments, designations and the structure masters. */

export type EmploymentType = 'full_time' | 'part_time' | 'contract' | 'intern' | 'consultant';
export type EmployeeStatus = 'active' | 'inactive' | 'terminated';
export type GenderCode = 'male' | 'female' | 'other' | 'prefer_not_to_say';

export const CURRENCIES = ['INR', 'USD', 'EUR', 'GBP', 'AED', 'SGD', 'AUD', 'CAD'] as const;
export type SalaryCurrency = (typeof CURRENCIES)[number];

export interface EmployeeSalary {
  base: number;
  hra?: number | null;
  specialAllowance?: number | null;
  otherAllowances?: number | null;
  professionalTax?: number | null;
  annualTaxableDeductions?: number | null;
  pfEnabled?: boolean;
  esiEnabled?: boolean;
  currency?: string;
}

export interface NamedRef {
  name?: string | null;
}

export interface PersonRef {
  firstName?: string | null;
  lastName?: string | null;
}

export interface Department {
  id: string;
  name: string;
  description?: string | null;
  isActive?: boolean;
  memberCount?: number;
  createdAt?: string;
}

export interface Designation {
  id: string;
  title?: string | null;
  name?: string | null;
  departmentId?: string | null;
  departmentName?: string | null;
  level?: string | null;
  isActive?: boolean;
  memberCount?: number;
  createdAt?: string;
}

export interface Location {
  id: string;
  name: string;
  code?: string | null;
  city?: string | null;
  country?: string | null;
  timezone?: string | null;
  isActive?: boolean;
}
export interface JobGrade {
  id: string;
  name: string;
  code?: string | null;
  rank?: number | null;
  description?: string | null;
  isActive?: boolean;
}
export interface BusinessUnit {
  id: string;
  name: string;
  code?: string | null;
  description?: string | null;
  headEmployee?: PersonRef | null;
  isActive?: boolean;
}
export interface CostCentre {
  id: string;
  code: string;
  name: string;
  description?: string | null;
  businessUnit?: NamedRef | null;
  isActive?: boolean;
}
export interface Skill {
  id: string;
  name: string;
  category?: string | null;
  description?: string | null;
  isActive?: boolean;
}

export interface OrgChartNode {
  id: string;
  name: string;
  designation?: string | null;
  department?: string | null;
  children: OrgChartNode[];
}

export interface EmployeeAddress {
  id: string;
  type: string;
  line1: string;
  line2?: string | null;
  city?: string | null;
  state?: string | null;
  postalCode?: string | null;
  country?: string | null;
  isPrimary?: boolean;
}
export interface EmergencyContact {
  id: string;
  name: string;
  relationship?: string | null;
  phone: string;
  email?: string | null;
  isPrimary?: boolean;
}
export interface FamilyMember {
  id: string;
  name: string;
  relationship?: string | null;
  dateOfBirth?: string | null;
}
export interface Education {
  id: string;
  schoolName?: string | null;
  degree?: string | null;
  fieldOfStudy?: string | null;
  completionYear?: number | null;
  notes?: string | null;
}
export interface WorkExperience {
  id: string;
  occupation: string;
  company?: string | null;
  summary?: string | null;
  durationYears?: number | null;
  isCurrent?: boolean;
}
export interface BankAccount {
  id: string;
  accountHolderName?: string | null;
  bankName: string;
  accountNumber?: string | null;
  branch?: string | null;
  ifsc?: string | null;
  swift?: string | null;
  accountType?: string | null;
  currency?: string | null;
  status?: string | null;
  isPrimary?: boolean;
}
export interface StatutoryProfile {
  countryCode: string;
  taxId?: string | null;
  taxRegime?: string | null;
  pfNumber?: string | null;
  esiNumber?: string | null;
  aadhaarNumber?: string | null;
  passportNumber?: string | null;
  ptState?: string | null;
}
export interface EmployeeSkill {
  id: string;
  skill?: { id?: string; name?: string | null } | null;
  proficiency?: string | null;
  yearsExperience?: number | null;
  certifiedAt?: string | null;
  notes?: string | null;
}

export interface EmployeeProfile {
  addresses: EmployeeAddress[];
  emergencyContacts: EmergencyContact[];
  familyMembers: FamilyMember[];
  educations: Education[];
  workExperiences: WorkExperience[];
  skills: EmployeeSkill[];
  /** Absent when the viewer may not see bank data. */
  bankAccounts?: BankAccount[];
  /** Null when none; absent when the viewer may not see it. */
  statutoryProfile?: StatutoryProfile | null;
}

export interface ImportRow {
  firstName?: string;
  lastName?: string;
  workEmail?: string;
  personalEmail?: string;
  phone?: string;
  employeeNumber?: string;
  joiningDate?: string;
  dateOfBirth?: string;
  address?: string;
  emergencyContactName?: string;
  emergencyContactPhone?: string;
  employmentType?: EmploymentType;
  gender?: GenderCode;
  departmentId?: string;
  designationId?: string;
  managerEmployeeId?: string;
}

export interface ImportRowResult {
  row: number;
  name?: string;
  error: string;
}

export interface ImportResult {
  created: number;
  invited: number;
  failed: ImportRowResult[];
  inviteFailed: ImportRowResult[];
}
