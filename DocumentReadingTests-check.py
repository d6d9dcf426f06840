import plistlib,sys
p=plistlib.load(open(sys.argv[1],'rb'))
assert p['$archiver']=='NSKeyedArchiver' and p['$version']==100000
o=p['$objects']; root=o[p['$top']['root'].data]
assert o[root['$class'].data]['$classname']=='MNDocument'
assert root['documentVersion']==40 and root['measurementUnit']==2
cs=o[root['objectsContainers'].data]['NS.objects']; assert len(cs)==2
