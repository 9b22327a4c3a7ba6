/** Checks of the company details form, in order; the first failing one is shown. Pure logic. */

export interface CompanyDetails {
  companyName: string;
  cin: string;
  gstin: string;
  address: string;
  timezone: string;
}

const REQUIRED: Array<[keyof CompanyDetails, string]> = [
  ['companyName', 'Company name is required'],
  ['cin', 'CIN is required'],
  ['gstin', 'GSTIN is required'],
  ['address', 'Registered address is required'],
  ['timezone', 'Timezone is required'],
];

export function companyDetailsProblem(d: CompanyDetails): string | null {
  for (const [field, message] of REQUIRED) if (d[field].trim() === '') return message;
  return null;
}

export function trimmedCompanyDetails(d: CompanyDetails): CompanyDetails {
  return {
    companyName: d.companyName.trim(),
    cin: d.cin.trim(),
    gstin: d.gstin.trim(),
    address: d.address.trim(),
    timezone: d.timezone.trim(),
  };
}
